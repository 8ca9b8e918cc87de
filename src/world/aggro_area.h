#pragma once
// AggroArea: a trigger sphere that goes along with its owner and hands every entity that enters it, and
// every entity still inside at each physics step, to the owner's OnAggro. Monsters thereby keep choosing
// the nearest attackable entity around them.
//
// It is an object of its own, a child of the owner, rather than a second collider of the owner: the world
// routes trigger contacts to objects, and an owner with two colliders could not tell its aggro volume
// touching a player from its own body standing in someone else's volume.
#include "engine/physics/collider.h"
#include "engine/scene/world_object.h"

namespace dm {

class Entity;
class GameWorld;

class AggroArea : public WorldObject {
public:
    // A sphere of `radius` around the middle of the owner's hit volume.
    AggroArea(GameWorld& world, Entity& owner, float radius);
    ~AggroArea() override;

    // The entity whose aggro this area feeds.
    ObjectId owner() const { return owner_; }
    float radius() const { return radius_; }
    physics::ColliderId collider() const { return collider_; }

    void OnBegin() override;
    // After every update, so that the next physics step sees the owner where it went this frame.
    void LateUpdate(double dt) override;
    void OnDestroyed() override;
    void OnTriggerEnter(WorldObject& other) override;
    void OnTriggerStay(WorldObject& other) override;

private:
    void FeedOwner(WorldObject& other);
    void SyncPose();

    GameWorld& world_;
    ObjectId owner_;
    float radius_;
    float centerHeight_;
    physics::ColliderId collider_ = physics::kNoCollider;
    Vector3 lastPosition_;
};

}  // namespace dm
