#include "world/monster/monster.h"

#include <cmath>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/aggro_area.h"
#include "world/game_world.h"
#include "world/object_tags.h"
#include "world/pet/summonable.h"
#include "world/player/player.h"

namespace dm {

Monster::Monster() { SetTag(tags::kMonster); }
Monster::~Monster() = default;

void Monster::ApplyTemplate(const MonsterTemplateValues& v) {
    Entity::ApplyTemplate(v.entity);
    moveProbability = v.moveProbability;
    moveDistance = v.moveDistance;
    followDistance = v.followDistance;
    attackToMoveRangeRatio = v.attackToMoveRangeRatio;
    rewardExperience = v.rewardExperience;
    rewardSkillExperience = v.rewardSkillExperience;
    lootGoldMin = v.lootGoldMin;
    lootGoldMax = v.lootGoldMax;
    dropChances = v.dropChances;
    lootIndicator = v.lootIndicator;
    deathTime = v.deathTime;
    respawn = v.respawn;
    respawnTime = v.respawnTime;
    aggroRadius = v.aggroRadius;
}

void Monster::CallBy(const Entity& who, double leaveAt) {
    caller = who.id();
    leaveTime = leaveAt;
    respawn = false;
}

void Monster::InvokeMonsterHooks(const char* prefix) { Hooks().InvokeMany<Monster>(kClassName, *this, prefix); }

// ---- lifecycle ----

void Monster::OnCreated() {
    Entity::OnCreated();
    // Aggro is the server's business: clients get no volume. The area is a child object of its own, so
    // that its trigger contacts are never mistaken for those of the monster's hit volume.
    if (IsServer() && aggroRadius > 0) {
        auto area = std::make_unique<AggroArea>(world(), *this, aggroRadius);
        if (AggroArea* added = world().objects().Add(std::move(area))) {
            added->transform().SetParent(&transform(), KeepPose::Local);
            added->transform().SetLocalPosition({});
            aggroArea = added->id();
        }
    }
    InvokeMonsterHooks("OnCreated_");
}

void Monster::OnBegin() {
    startPosition = position();
    InvokeMonsterHooks("OnBegin_");
}

void Monster::OnServerStarted() {
    if (!IsServer()) return;
    Entity::OnServerStarted();
    SetHealth(healthMax());
    SetMana(manaMax());
    for (const auto& ref : skillTemplates) {
        if (const ScriptableSkill* data = ref.Get()) skills.Add(Skill(*data, Now()));
        else log::Error("{}: skill template '{}' names no skill; left out", name(), ref.Name());
    }
    InvokeMonsterHooks("OnServerStarted_");
}

// ---- combat ----

void Monster::OnAggro(Entity& entity) {
    if (!IsServer() || !CanAttack(entity)) return;
    Entity* current = target();
    if (!current) {
        SetTarget(&entity);
    } else if (current != &entity) {
        // Positions, not colliders, in double precision: a newcomer must be clearly nearer (by a fifth) to
        // take over, so that two attackers at about the same distance do not make the monster flicker.
        auto distance = [here = position()](const Entity& e) {
            Vector3 p = e.position();
            double dx = double{p.x} - here.x, dy = double{p.y} - here.y, dz = double{p.z} - here.z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        };
        if (distance(entity) < 0.8 * distance(*current)) SetTarget(&entity);
    }
    Hooks().InvokeMany<Monster, Entity&>(kClassName, *this, "OnAggro_", entity);
}

// The kind first: it is cheap, and aggro areas ask about every neighbour, monsters included.
bool Monster::CanAttack(const Entity& other) const { return IsPrey(other) && Entity::CanAttack(other); }

// Players, pets and mounts, and whatever derives from them.
bool Monster::IsPrey(const Entity& other) const {
    return other.AsPlayer() != nullptr || dynamic_cast<const Summonable*>(&other) != nullptr;
}

int32_t Monster::NextSkill() {
    const int64_t count = skills.Count();
    for (int64_t i = 0; i < count; ++i) {
        int64_t k = ((int64_t{lastSkill} + 1 + i) % count + count) % count;
        if (CastCheckSelf(skills[static_cast<size_t>(k)])) return static_cast<int32_t>(k);
    }
    return -1;
}

bool Monster::HasLoot() const {
    if (gold() > 0) return true;
    for (const ItemSlot& slot : inventory)
        if (slot.amount > 0) return true;
    return false;
}

// ---- movement ----

void Monster::Warp(Vector3 destination) {
    agent.Warp(destination);
    // The body follows the agent at once, not at the next frame: a respawned monster must not be seen,
    // or collide, at its grave.
    transform().SetPosition(agent.position());
    if (HasWorld()) world().physics().SetPose(id(), position(), transform().rotation());
    if (IsServer()) RpcWarp(agent.position());
}

void Monster::ResetMovement() {
    agent.ResetPath();
    agent.SetVelocity({});
}

void Monster::SyncMovement() {
    // A host's world is the server's: its copies are the objects themselves and need no received velocity.
    if (IsServer()) networkNavMeshAgent.Update();
    else networkNavMeshAgent.UpdateClient();
}

}  // namespace dm
