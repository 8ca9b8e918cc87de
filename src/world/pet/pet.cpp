/*
 * Holds what a pet is and does outside its state handlers: template values, experience, combat
 * rules, warping and client animation. Hits and aggro reach it through OnAggro and DealDamageAt;
 * the first picks the target that the state handlers then pursue, the second passes the outcome to
 * the owner. Experience, level and health flow back into the owner's item at level-ups and at
 * death. The combat and death methods do nothing except on the server.
 */
#include "world/pet/pet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/object_tags.h"
#include "world/pet/mount.h"
#include "world/player/player.h"

namespace dm {

Pet::Pet() { SetTag(tags::kPet); }

void Pet::ApplyTemplate(const PetTemplateValues& v) {
    Entity::ApplyTemplate(v.entity);
    maxLevel = v.maxLevel;
    _experienceMax = v.experienceMax;
    returnDistance = v.returnDistance;
    followDistance = v.followDistance;
    teleportDistance = v.teleportDistance;
    attackToMoveRangeRatio = v.attackToMoveRangeRatio;
    deathTime = v.deathTime;
}

void Pet::InvokePetHooks(const char* prefix) { Hooks().InvokeMany<Pet>(kClassName, *this, prefix); }

void Pet::OnCreated() {
    Entity::OnCreated();
    InvokePetHooks("OnCreated_");
}

void Pet::OnBegin() { InvokePetHooks("OnBegin_"); }

void Pet::OnDestroyed() {
    InvokePetHooks("OnRemoved_");
    Summonable::OnDestroyed();
}

void Pet::OnServerStarted() {
    if (!IsServer()) return;
    // Whole until the summoning item gives the creature its own health.
    SetHealth(healthMax());
    Entity::OnServerStarted();
    for (const auto& ref : skillTemplates) {
        if (const ScriptableSkill* data = ref.Get()) skills.Add(Skill(*data, Now()));
        else log::Error("{}: skill template '{}' names no skill; left out", name(), ref.Name());
    }
    InvokePetHooks("OnServerStarted_");
}

// ---- experience ----

void Pet::SetExperience(int64_t value) {
    // A value at or below the current one only lowers the experience, with 0 as the floor; levels
    // are not taken back.
    if (value <= experience()) {
        _experience = std::max<int64_t>(value, 0);
        return;
    }
    _experience = value;
    const Player* master = owner();
    // Without an owner the pet's own level is the limit, so the loop below cannot level it up.
    const int32_t ownerLevel = master ? master->level.get() : level.get();
    while (experience() >= experienceMax() && level < maxLevel && level < ownerLevel) {
        // The subtraction must come before the level rises, because experienceMax() depends on the
        // level. With maxima of 100 and then 110, an experience of 250 becomes 150 and then 40,
        // two levels up.
        _experience = experience() - experienceMax();
        level = level + 1;
        SyncToOwnerItem();
        InvokePetHooks("OnLevelUp_");
    }
    if (experience() > experienceMax()) _experience = experienceMax();
}

float Pet::ExperiencePercent() const {
    const int64_t max = experienceMax();
    return max > 0 ? static_cast<float>(static_cast<double>(experience()) / static_cast<double>(max)) : 0.0f;
}

ItemSlot Pet::SyncStateToItemSlot(ItemSlot slot) const {
    slot = Summonable::SyncStateToItemSlot(slot);
    slot.item.summonedExperience = experience();
    return slot;
}

// ---- place and speed ----

Vector3 Pet::Destination() const {
    const Player* master = owner();
    if (!master) return position();
    // Subtracting the right vector gives the left side. An owner at (10, 0, 5) with right (1, 0,
    // 0) and width 1 puts the pet at (9, 0, 5).
    return master->position() - master->transform().right() * master->ColliderBounds().Size().x;
}

float Pet::speed() const {
    if (const Player* master = owner()) return master->speed();
    return Entity::speed();
}

// ---- combat ----

void Pet::OnAggro(Entity& entity) {
    // An entity the pet may not attack changes no target and runs no hooks.
    if (!IsServer() || !CanAttack(entity)) return;
    Entity* current = target();
    if (!current) {
        SetTarget(&entity);
    } else if (current != &entity) {
        auto distance = [here = position()](const Entity& e) {
            Vector3 p = e.position();
            double dx = double{p.x} - here.x, dy = double{p.y} - here.y, dz = double{p.z} - here.z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        };
        // A newcomer must be clearly nearer to take over, which stops the pet from flipping
        // between two similar distances. With the current target 10 away, it has to be closer than
        // 8.
        if (distance(entity) < 0.8 * distance(*current)) SetTarget(&entity);
    }
    Hooks().InvokeMany<Pet, Entity&>(kClassName, *this, "OnAggro_", entity);
}

// Monsters, other players, and the creatures of other owners.
bool Pet::CanAttack(const Entity& other) const {
    const ObjectId mine = _owner.get();
    bool prey = other.AsMonster() != nullptr || (other.AsPlayer() && other.id() != mine);
    // For summoned creatures the owner alone decides, so the owner's other creatures are spared.
    if (const auto* creature = dynamic_cast<const Summonable*>(&other)) prey = creature->_owner.get() != mine;
    return prey && Entity::CanAttack(other);
}

void Pet::DealDamageAt(Entity& victim, int32_t amount, float stunChance, float stunTime) {
    if (!IsServer()) return;
    // Health is read before the hit, so striking a victim that is already dead does not count as a
    // kill.
    const bool wasAlive = victim.health() > 0;
    Entity::DealDamageAt(victim, amount, stunChance, stunTime);
    const bool killed = wasAlive && victim.health() == 0;
    if (Player* master = owner()) master->CountPetHit(victim, killed);
    Hooks().InvokeMany<Pet, Entity&, int32_t>(kClassName, *this, "DealDamageAt_", victim, amount);
}

void Pet::OnDeath() {
    if (!IsServer()) return;
    Entity::OnDeath();
    deathTimeEnd = Now() + deathTime;
    // The item is written after the base class has handled the death, so the slot records the
    // state the creature died with.
    SyncToOwnerItem();
    InvokePetHooks("OnDeath_");
}

// ---- movement ----

void Pet::Warp(Vector3 destination) {
    agent.Warp(destination);
    // The agent's resulting position is used rather than the requested one, so the transform, the
    // physics body and the clients all agree on where the pet ended up.
    transform().SetPosition(agent.position());
    if (HasWorld()) world().physics().SetPose(id(), position(), transform().rotation());
    if (IsServer()) RpcWarp(agent.position());
}

// ---- client ----

void Pet::UpdateClient() {
    if (state() == kCasting)
        if (Entity* t = target()) LookAtY(t->position());
    InvokePetHooks("UpdateClient_");
}

void Pet::LateUpdate(double) {
    if (!IsClient()) return;
    const std::string& s = state();
    // The state alone is not enough: a pet in the moving state whose agent stands still shows no
    // walking.
    animation.moving = s == kMoving && agent.velocity().SqrMagnitude() != 0.0f;
    animation.casting = s == kCasting;
    animation.stunned = s == kStunned;
    animation.dead = s == kDead;
    InvokePetHooks("AfterUpdate_");
}

}  // namespace dm
