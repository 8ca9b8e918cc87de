/*
 * Turns the enter and stay contacts of a physics trigger into OnAggro calls on the owner. OnBegin
 * adds the collider, LateUpdate moves it after the object's own position, and OnDestroyed removes
 * it. The owner is kept as an id and looked up at each contact, so one the world no longer finds
 * is passed over.
 */
#include "world/aggro_area.h"

#include "world/entity.h"
#include "world/game_world.h"

namespace dm {

AggroArea::AggroArea(GameWorld& world, Entity& owner, float radius)
    : WorldObject("AggroArea"), world_(world), owner_(owner.id()), radius_(radius),
      centerHeight_(owner.colliderHeight * 0.5f) {}

AggroArea::~AggroArea() = default;

void AggroArea::OnBegin() {
    // The centre height was fixed in the constructor: an owner 2 high puts it 1 above this
    // object's origin.
    collider_ = world_.physics().Add(physics::ColliderDesc::Sphere(id(), {0, centerHeight_, 0}, radius_).AsTrigger());
    lastPosition_ = transform().position();
    world_.physics().SetPose(id(), lastPosition_);
}

void AggroArea::LateUpdate(double) { SyncPose(); }

void AggroArea::SyncPose() {
    Vector3 now = transform().position();
    if (now == lastPosition_) return;
    lastPosition_ = now;
    world_.physics().SetPose(id(), now);
}

void AggroArea::OnDestroyed() { world_.physics().RemoveOwner(id()); }

void AggroArea::OnTriggerEnter(WorldObject& other) { FeedOwner(other); }
void AggroArea::OnTriggerStay(WorldObject& other) { FeedOwner(other); }

void AggroArea::FeedOwner(WorldObject& other) {
    if (other.id() == owner_) return;  // the owner's own body
    Entity* entity = world_.FindEntity(other.id());
    Entity* owner = world_.FindEntity(owner_);
    if (entity && owner) owner->OnAggro(*entity);
}

}  // namespace dm
