#pragma once
// Pet: a summoned creature that follows its owner and fights for it. It keeps to its place beside the
// owner (one body width to the owner's left), walks back or is placed there when it strays, chases what
// the owner hits (autoAttack) and whoever attacks the owner (defendOwner), and its hits count as the
// owner's. Handlers in pet_states.cpp, the rest in pet.cpp.
#include <cstdint>
#include <string>

#include "content/scaled_values.h"
#include "world/pet/summonable.h"

namespace dm {

// The authored values a pet template gives its pets.
struct PetTemplateValues {
    EntityTemplateValues entity;
    int32_t maxLevel = 1;
    ExponentialLong experienceMax{100, 1.1f};
    float returnDistance = 25;
    float followDistance = 20;
    float teleportDistance = 30;
    float attackToMoveRangeRatio = 0.8f;
    float deathTime = 2;
};

class Pet : public Summonable {
public:
    static constexpr char kClassName[] = "Pet";
    // The wire's bits for these are Entity's lastCombatTime, target and level: a change of either field of
    // a pair marks the bit and both travel, each at its own class level.
    enum PetSyncBit { kExperience = kLastCombatTime, kDefendOwner = kTarget, kAutoAttack = kLevel };

    Pet();

    int32_t maxLevel = 1;
    SyncVar<int64_t> _experience{sync, kExperience, 0};
    ExponentialLong _experienceMax{100, 1.1f};
    float returnDistance = 25;
    float followDistance = 20;
    float teleportDistance = 30;
    float attackToMoveRangeRatio = 0.8f;
    SyncVar<bool> defendOwner{sync, kDefendOwner, true};
    SyncVar<bool> autoAttack{sync, kAutoAttack, true};
    int32_t lastSkill = -1;

    void ApplyTemplate(const PetTemplateValues& values);

    int64_t experience() const { return _experience.get(); }
    int64_t experienceMax() const { return _experienceMax.Get(level); }
    // Levels up while the experience allows, never past maxLevel or the owner's level; the surplus is
    // capped at the level's maximum.
    void SetExperience(int64_t value);
    float ExperiencePercent() const;
    // One body width to the owner's left; the pet's own position without an owner.
    Vector3 Destination() const;

    void OnCreated() override;
    void OnBegin() override;
    void OnServerStarted() override;
    void OnDestroyed() override;
    void LateUpdate(double dt) override;

    std::string UpdateServer() override;
    std::string UpdateServer_IDLE();
    std::string UpdateServer_MOVING();
    std::string UpdateServer_CASTING();
    std::string UpdateServer_STUNNED();
    std::string UpdateServer_DEAD();

    bool EventNeedReturnToOwner() const;
    bool EventNeedTeleportToOwner() const;
    bool EventTargetTooFarToFollow() const;
    bool EventTargetTooFarToAttack();

    float speed() const override;
    void OnAggro(Entity& entity) override;
    bool CanAttack(const Entity& other) const override;
    // The hit, then its consequences as if the owner had dealt it.
    void DealDamageAt(Entity& victim, int32_t amount, float stunChance = 0, float stunTime = 0) override;
    void OnDeath() override;
    ItemSlot SyncStateToItemSlot(ItemSlot slot) const override;

    void Warp(Vector3 destination) override;
    void UpdateClient() override;

    // Monsters' animation flags serve pets as well.
    struct AnimationFlags {
        bool moving = false, casting = false, stunned = false, dead = false;
    } animation;

    void InvokePetHooks(const char* prefix);

private:
    void ClearTargetAndSkill();
    void GoToOwner();
    void Chase();
    void Teleport();
    void ChooseNextSkill();
    int32_t NextSkill();
};

}  // namespace dm
