#pragma once
// Mount: a summoned creature its owner rides. It stays under the owner, dies with it, can be attacked
// by monsters but never attacks; the rider moves at the mount's speed and casts nothing.
#include <optional>
#include <string>

#include "world/pet/summonable.h"

namespace dm {

struct MountTemplateValues {
    EntityTemplateValues entity;
    float deathTime = 2;
    // Where the rider sits, from the mount's feet in the mount's own frame; none: on top of its collider.
    std::optional<Vector3> seat;
};

class Mount : public Summonable {
public:
    static constexpr char kClassName[] = "Mount";

    Mount();
    void ApplyTemplate(const MountTemplateValues& values);
    // The seat in the world, turned with the mount.
    Vector3 SeatPosition() const;

    void OnCreated() override;
    void OnBegin() override;
    void OnServerStarted() override;
    void OnDestroyed() override;
    void LateUpdate(double dt) override;

    std::string UpdateServer() override;
    std::string UpdateServer_IDLE();
    std::string UpdateServer_DEAD();

    bool CanAttack(const Entity&) const override { return false; }
    void OnDeath() override;
    // Only the agent moves: the mount follows its rider every frame anyway.
    void Warp(Vector3 destination) override;
    void UpdateClient() override;

    struct AnimationFlags {
        bool moving = false, dead = false;
    } animation;

    void InvokeMountHooks(const char* prefix);

private:
    // Under the owner, facing its way.
    void FollowOwner();

    std::optional<Vector3> seat_;
};

}  // namespace dm
