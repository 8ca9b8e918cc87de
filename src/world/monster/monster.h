#pragma once
// Monster: the hostile entity. It stands at its spawn point, wanders around it, attacks the players (and
// later pets and mounts) that come near or hit it, follows them up to a distance from home, dies, leaves
// gold and items as loot for a while, and respawns at home at full health.
//
// All of it runs on the server as the state machine below; clients only animate the monster and show
// whether its corpse has loot. The declaration is a table of the monster's data after Entity's, in
// declared order; the handlers live in monster_states.cpp, death and loot in monster_death.cpp, the
// client presentation in monster_client.cpp.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/scriptable_item.h"
#include "world/entity.h"
#include "world/movement_nav_agent.h"

namespace dm {

// One possible drop of a monster's loot.
struct ItemDropChance {
    int32_t minAmountHolesForUpgrade = 1;
    int32_t maxAmountHolesForUpgrade = kMaxUpgrade;  // exclusive: the defaults give 1 to 6 holes
    DefinitionRef<ScriptableItem> item;
    float probability = 0;  // 0..1
};

// The authored values a monster template gives every monster made from it.
struct MonsterTemplateValues {
    EntityTemplateValues entity;
    float moveProbability = 0.1f;
    float moveDistance = 10;
    float followDistance = 20;
    float attackToMoveRangeRatio = 0.8f;
    int64_t rewardExperience = 10;
    int64_t rewardSkillExperience = 2;
    int32_t lootGoldMin = 0;
    int32_t lootGoldMax = 10;
    std::vector<ItemDropChance> dropChances;
    std::string lootIndicator;
    float deathTime = 30;
    bool respawn = true;
    float respawnTime = 10;
    float aggroRadius = 10;
};

// What the client's animation controller reads; set every frame after all updates.
struct MonsterAnimationFlags {
    bool moving = false;
    bool casting = false;
    bool stunned = false;
    bool dead = false;
    std::map<std::string, bool> skills;  // by skill name: true while that skill's cast time remains
};

class Monster : public Entity, public NetworkNavMeshAgentCarrier {
public:
    // The class name of its hook lists, its networked class and its template kind.
    static constexpr char kClassName[] = "Monster";
    // Synchronized field bits of this class level, after Entity's.
    enum MonsterSyncBit { kKilled = kEntityBits, kMonsterBits };

    Monster();
    ~Monster() override;

    // ---- data, after Entity's, in declared order ----
    // Never set by the game logic: it stays none and only travels with the monster's state.
    SyncVar<ObjectId> _killed{sync, kKilled, kNoObject};
    // Sends the server's walking (destinations, velocities, warps) to the observers.
    NetworkNavMeshAgent networkNavMeshAgent{*this};
    float moveProbability = 0.1f;         // chance per second of starting a random walk while idle
    float moveDistance = 10;              // radius around the start position for random walks
    float followDistance = 20;            // a target farther than this from the start position is given up
    float attackToMoveRangeRatio = 0.8f;  // when chasing, stop at this fraction of the skill's cast range
    int64_t rewardExperience = 10;        // for the killer
    int64_t rewardSkillExperience = 2;    // for the killer
    int32_t lootGoldMin = 0;              // inclusive
    int32_t lootGoldMax = 10;             // exclusive
    std::vector<ItemDropChance> dropChances;
    std::string lootIndicator;  // particle effect shown on clients while the corpse has loot; empty: none
    float deathTime = 30;       // seconds the corpse stays visible and lootable
    double deathTimeEnd = 0;    // network time when the corpse is hidden
    bool respawn = true;        // false: removed for good once the corpse time is over
    float respawnTime = 10;     // seconds between disappearing and respawning
    double respawnTimeEnd = 0;  // network time of the respawn
    Vector3 startPosition;      // home, taken when the monster first becomes active
    int32_t lastSkill = -1;     // index of the last skill cast; the rotation continues after it
    float aggroRadius = 10;     // radius of the aggro trigger sphere; 0 or less: aggro from hits only
    ObjectId aggroArea = kNoObject;
    // A monster called by an item (a monster scroll) belongs to its caller's moment: it never respawns,
    // and it leaves the world once the caller is gone or its time is up. kNoObject for the wild ones.
    ObjectId caller = kNoObject;
    double leaveTime = 0;  // network time at which a called monster leaves
    // Client presentation.
    bool lootIndicatorPlaying = false;
    MonsterAnimationFlags animation;

    void ApplyTemplate(const MonsterTemplateValues& values);
    // Makes this a called monster of `who` that leaves at network time `leaveAt` at the latest.
    void CallBy(const Entity& who, double leaveAt);

    // ---- lifecycle ----
    void OnCreated() override;
    void OnBegin() override;
    void OnServerStarted() override;
    void LateUpdate(double dt) override;

    // ---- the state machine (server) ----
    std::string UpdateServer() override;
    std::string UpdateServer_IDLE();
    std::string UpdateServer_MOVING();
    std::string UpdateServer_CASTING();
    std::string UpdateServer_STUNNED();
    std::string UpdateServer_DEAD();

    // ---- events: predicates on the current frame ----
    bool EventDied() const;
    bool EventStunned() const;
    bool EventTargetDied() const;
    bool EventTargetDisappeared() const;
    bool EventTargetTooFarToFollow() const;
    bool EventTargetTooFarToAttack();
    bool EventTargetEnteredSafeZone() const;
    bool EventSkillRequest() const;
    bool EventSkillFinished() const;
    bool EventAggro() const;
    bool EventMoveEnd() const;
    // Draws from the world's random source: a chance of moveProbability per second of frame time.
    bool EventMoveRandomly();
    bool EventDeathTimeElapsed() const;
    bool EventRespawnTimeElapsed() const;
    // A called monster's caller left the world, or its time is up.
    bool EventCallEnded() const;

    // ---- combat ----
    void OnAggro(Entity& entity) override;
    // The base rule, and the other is something monsters hunt (IsPrey).
    bool CanAttack(const Entity& other) const override;
    Monster* AsMonster() override { return this; }
    using Entity::AsMonster;
    // The index of the next skill of the rotation that passes CastCheckSelf, after lastSkill; -1 if none.
    int32_t NextSkill();
    void OnDeath() override;
    bool HasLoot() const;

    // ---- movement ----
    void Warp(Vector3 destination) override;
    void ResetMovement() override;
    void SyncMovement() override;
    NetworkNavMeshAgent& movementSync() override { return networkNavMeshAgent; }

    // ---- client presentation ----
    void UpdateClient() override;

    // The hook list of Monster for `prefix` on this object, e.g. InvokeMonsterHooks("OnDeath_").
    void InvokeMonsterHooks(const char* prefix);

protected:
    // What monsters hunt: players, pets and mounts, and whatever derives from them.
    virtual bool IsPrey(const Entity& other) const;

private:
    // Common actions of the handlers.
    void GoHome();
    void Chase();
    void FleeToRespawn();
    void ClearTargetAndSkill();
    // Aggro with a living target: pick the next skill of the rotation, or log that there is none.
    void ChooseNextSkill();
    void RespawnAtHome();
    void RollLoot();
    void UpdateAnimationFlags();
};

}  // namespace dm
