/*
 * Runs what fighting entities share: vitals, movement, skills, buffs, damage and broadcasts.
 * Update moves the agent, copies its position to the transform and the physics pose, and on the
 * server clears expired buffs before UpdateServer picks the next state. Combat values are worked
 * out on each read from the level's value plus the bonus sums. Server methods change the state and
 * send Rpc calls, whose matching Client methods show the effect. Without a world both IsServer and
 * IsClient are false, which turns the methods guarded by them into no-ops.
 */
#include "world/entity.h"

#include <algorithm>
#include <cmath>

#include "content/name_hash.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/player/player_numbers.h"
#include "engine/physics/shape.h"
#include "world/game_world.h"
#include "world/object_tags.h"
#include "world/player/player_numbers.h"
#include "world/safe_zone.h"

namespace dm {

using player_numbers::WrapAdd;

Entity::Entity() = default;
Entity::~Entity() = default;

bool Entity::IsServer() const { return world_ && world_->IsServer(); }
bool Entity::IsClient() const { return world_ && world_->IsClient(); }
double Entity::Now() const { return world_ ? world_->Now() : 0.0; }
Vector3 Entity::position() const { return transform().position(); }

// Health and mana are taken as they stand, without a clamp to the maximum; health() and mana() cap
// them on read. Negative gold becomes 0.
void Entity::ApplyTemplate(const EntityTemplateValues& v) {
    level.Assign(v.level);
    _healthMax = v.healthMax;
    invincible = v.invincible;
    _health.Assign(v.health);
    healthRecovery = v.healthRecovery;
    _healthRecoveryRate = v.healthRecoveryRate;
    _manaMax = v.manaMax;
    _mana.Assign(v.mana);
    manaRecovery = v.manaRecovery;
    _manaRecoveryRate = v.manaRecoveryRate;
    _damage = v.damage;
    _defense = v.defense;
    _blockChance = v.blockChance;
    _criticalChance = v.criticalChance;
    _speed = v.speed;
    damagePopupTemplate = v.damagePopupTemplate;
    skillTemplates = v.skillTemplates;
    _gold.Assign(std::max<int64_t>(v.gold, 0));
    colliderRadius = v.colliderRadius;
    colliderHeight = v.colliderHeight;
    body = v.body;
}

// ---- vitals ----

int32_t Entity::health() const { return std::min(_health.get(), healthMax()); }
// The inner max keeps the upper bound from falling below 0 when bonuses make healthMax() negative;
// std::clamp is undefined when its bounds are reversed.
void Entity::SetHealth(int32_t value) { _health = std::clamp(value, 0, std::max(0, healthMax())); }
// Capped on read, because the stored value is not touched when a bonus ends. A stored 120 reads as
// 100 once the maximum falls to 100, and as 120 again if the maximum rises before the next
// SetMana.
int32_t Entity::mana() const { return std::min(_mana.get(), manaMax()); }
void Entity::SetMana(int32_t value) { _mana = std::clamp(value, 0, std::max(0, manaMax())); }

float Entity::HealthPercent() const {
    int32_t h = health(), max = healthMax();
    // Testing the maximum avoids a division by zero, and the casts avoid an integer division: 50
    // of 200 gives 0.25, not 0.
    return h != 0 && max != 0 ? static_cast<float>(h) / static_cast<float>(max) : 0.0f;
}

float Entity::ManaPercent() const {
    int32_t m = mana(), max = manaMax();
    return m != 0 && max != 0 ? static_cast<float>(m) / static_cast<float>(max) : 0.0f;
}

void Entity::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    // A full queue drops its oldest clip, so the list stays bounded even when nobody takes from
    // it.
    if (clipsToPlay.size() >= kClipsQueued) clipsToPlay.erase(clipsToPlay.begin());
    clipsToPlay.push_back(clip);
}

// The target is kept as an id and looked up on each call, so no pointer to a destroyed entity is
// stored. Callers must expect nullptr.
Entity* Entity::target() const { return world_ ? world_->FindEntity(_target.get()) : nullptr; }
void Entity::SetTarget(Entity* entity) { _target = entity ? entity->id() : kNoObject; }

// ---- derived values ----

namespace {
// Saturating, as the player's numbers: a value beyond the int32 range (health near its limit times a
// share that rounds up in single precision) stops at the range's end instead of throwing mid-frame.
int32_t R(float x) { return player_numbers::Round32(x); }
}  // namespace

// Starts from the level's own value and adds the passive and then the buff total. The other
// derived values follow the same pattern.
int32_t Entity::healthMax() const {
    const BonusSums& s = Bonuses();
    return WrapAdd(WrapAdd(_healthMax.Get(level), s.passive.healthMax), s.buff.healthMax);
}

int32_t Entity::manaMax() const {
    const BonusSums& s = Bonuses();
    return WrapAdd(WrapAdd(_manaMax.Get(level), s.passive.manaMax), s.buff.manaMax);
}

int32_t Entity::damage() const {
    const BonusSums& s = Bonuses();
    return WrapAdd(WrapAdd(_damage.Get(level), s.passive.damage), s.buff.damage);
}

int32_t Entity::defense() const {
    const BonusSums& s = Bonuses();
    return WrapAdd(WrapAdd(_defense.Get(level), s.passive.defense), s.buff.defense);
}

// The sum is not clamped, so bonuses can carry it below 0 or above 1. The same holds for
// criticalChance().
float Entity::blockChance() const {
    const BonusSums& s = Bonuses();
    return _blockChance.Get(level) + s.passive.blockChance + s.buff.blockChance;
}

float Entity::criticalChance() const {
    const BonusSums& s = Bonuses();
    return _criticalChance.Get(level) + s.passive.criticalChance + s.buff.criticalChance;
}

float Entity::speed() const {
    const BonusSums& s = Bonuses();
    return _speed.Get(level) + s.passive.speed + s.buff.speed;
}

// The percent bonuses are shares of the current maximum, which itself includes bonuses. With a
// maximum of 500, a passive share of 0.01 adds 5 and a buff share of 0.02 adds 10. The two shares
// are rounded separately, before they are added.
int32_t Entity::healthRecoveryRate() const {
    const BonusSums& s = Bonuses();
    float max = static_cast<float>(healthMax());
    return WrapAdd(WrapAdd(_healthRecoveryRate.Get(level), R(s.passive.healthPercentPerSecond * max)),
                   R(s.buff.healthPercentPerSecond * max));
}

int32_t Entity::manaRecoveryRate() const {
    const BonusSums& s = Bonuses();
    float max = static_cast<float>(manaMax());
    return WrapAdd(WrapAdd(_manaRecoveryRate.Get(level), R(s.passive.manaPercentPerSecond * max)),
                   R(s.buff.manaPercentPerSecond * max));
}

// ---- the frame ----

bool Entity::IsWorthUpdating() const {
    // An entity without observer tracking counts as watched. One hidden by force keeps running
    // without observers, so that its own update can still lead to Show().
    return !proxchecker.observersTracked || proxchecker.observerCount > 0 || proxchecker.forceHidden;
}

// Movement runs on every frame, even when nobody watches; the state machine, the buff cleanup and
// the hooks run only while IsWorthUpdating() holds.
void Entity::Update(double dt) {
    agent.Step(static_cast<float>(dt));
    // Physics is told only when the position really changed. It must follow the transform, or
    // triggers and queries would go on using the old place.
    if (agent.position() != position()) {
        transform().SetPosition(agent.position());
        if (world_) world_->physics().SetPose(id(), position(), transform().rotation());
    }
    SyncMovement();
    if (IsWorthUpdating()) {
        agent.SetSpeed(speed());
        if (IsClient()) UpdateClient();
        if (IsServer()) {
            // Expired buffs go first and a hidden target is dropped next, so that UpdateServer
            // decides on neither.
            CleanupBuffs();
            if (Entity* t = target(); t && t->IsHidden()) SetTarget(nullptr);
            _state = UpdateServer();
        }
        InvokeEntityHooks("Update_");
    }
    if (world_ && !world_->IsHeadless()) UpdateOverlays();
}

void Entity::UpdateOverlays() { stunnedOverlayVisible = state() == kStunned; }

// A fallback for a state name that has no handler: it logs the name and returns idle, so the
// entity carries on from a known state.
std::string Entity::InvalidState(const std::string& state) const {
    log::Error("invalid state:{}", state);
    return kIdle;
}

void Entity::OnCreated() { InvokeEntityHooks("OnCreated_"); }

// Takes the entity out of physics and out of the world's lookup, so that neither refers to it
// after it is gone.
void Entity::OnDestroyed() {
    if (!world_) return;
    world_->physics().RemoveOwner(id());
    world_->ForgetEntity(id());
}

void Entity::OnServerStarted() {
    if (!IsServer()) return;
    // Owned by the object, so the tick ends the moment the entity is destroyed, not only when it is deleted.
    world_->timers().Every(Now(), 1.0, 1.0, [this] { Recover(); }, timerOwner());
    // An entity that starts with no health begins in the dead state instead of waiting for an
    // update to find out.
    if (health() == 0) _state = kDead;
    InvokeEntityHooks("OnServerStarted_");
}

void Entity::InvokeEntityHooks(const char* prefix) { Hooks().InvokeMany<Entity>(kClassName, *this, prefix); }

// ---- movement ----

bool Entity::IsMoving() const {
    // A path still being computed counts as moving, since its remaining distance says nothing yet.
    // The velocity test covers movement without a path.
    return agent.pathPending() || agent.remainingDistance() > agent.stoppingDistance() ||
           agent.velocity().SqrMagnitude() != 0.0f;
}

void Entity::Navigate(Vector3 destination, float stoppingDistance) {
    agent.SetStoppingDistance(stoppingDistance);
    agent.SetDestination(destination);
}

void Entity::LookAtY(Vector3 p) {
    Vector3 here = position();
    // The height difference is left out, so the entity turns without tilting. A point straight
    // above or below leaves no direction to face, and the rotation then stays as it is.
    Vector3 direction{p.x - here.x, 0, p.z - here.z};
    if (direction.SqrMagnitude() > 0) transform().SetRotation(Quaternion::LookRotation(direction));
}

// ---- visibility ----

void Entity::Hide() {
    if (IsServer()) proxchecker.forceHidden = true;
}

void Entity::Show() {
    if (IsServer()) proxchecker.forceHidden = false;
}

// ---- combat ----

void Entity::DealDamageAt(Entity& victim, int32_t amount, float stunChance, float stunTime) {
    // Block is rolled first, and a blocked hit deals 0 and cannot stun or be critical. With an
    // amount of 30 against a defense of 10, a normal hit deals 20 and a critical one 40; an amount
    // of 5 against the same defense deals 1, or 2 when critical.
    if (!IsServer()) return;
    int32_t dealt = 0;
    DamageType type = DamageType::Normal;
    Random& random = world_->random();
    if (!victim.invincible) {
        if (random.Value() < victim.blockChance()) {
            type = DamageType::Block;
        } else {
            // Defense is subtracted before the critical doubling; every hit deals at least 1.
            int64_t reduced = static_cast<int64_t>(amount) - victim.defense();
            // The sums are done in 64 bits, so a large amount or a negative defense stops at
            // INT32_MAX instead of overflowing.
            dealt = static_cast<int32_t>(std::clamp<int64_t>(reduced, 1, INT32_MAX));
            if (random.Value() < criticalChance()) {
                dealt = static_cast<int32_t>(std::min<int64_t>(int64_t{dealt} * 2, INT32_MAX));
                type = DamageType::Crit;
            }
            victim.SetHealth(static_cast<int32_t>(std::max<int64_t>(int64_t{victim.health()} - dealt, 0)));
            // A new stun never shortens a running one: at time 10, a stun of 1 second leaves an
            // end time of 12 at 12.
            if (random.Value() < stunChance) victim.stunTimeEnd = std::max(Now() + stunTime, victim.stunTimeEnd);
        }
    }
    // From here on everything also happens for blocked hits and invincible victims: they still
    // gain aggro, report a hit of 0 and count as in combat.
    victim.OnAggro(*this);
    victim.RpcOnDamageReceived(dealt, type);
    lastCombatTime = Now();
    victim.lastCombatTime = Now();
    Hooks().InvokeMany<Entity, Entity&, int32_t, int32_t, DamageType>(kClassName, *this, "DealDamageAt_", victim,
                                                                      amount, dealt, type);
}

bool Entity::CanAttack(const Entity& other) const {
    // Both must be alive, distinct and outside safe zones. The navigation raycast stands last, so
    // it is skipped when a simpler test has already failed.
    return health() > 0 && other.health() > 0 && &other != this && !inSafeZone && !other.inSafeZone &&
           world_ && world_->NavRaycastClear(position(), other.position());
}

// Velocity is cleared along with the path, because IsMoving() stays true while any is left. The
// hooks run last and find the buffs, target and current skill already reset.
void Entity::OnDeath() {
    agent.ResetPath();
    agent.SetVelocity({});
    buffs.Clear();
    SetTarget(nullptr);
    currentSkill = -1;
    InvokeEntityHooks("OnDeath_");
}

void Entity::Recover() {
    // Dead entities are skipped, so this tick cannot bring one back to life. SetHealth and SetMana
    // keep the result between 0 and the maximum, also when a negative rate drains.
    if (!IsServer() || !activeInHierarchy() || health() <= 0) return;
    if (healthRecovery) SetHealth(WrapAdd(health(), healthRecoveryRate()));
    if (manaRecovery) SetMana(WrapAdd(mana(), manaRecoveryRate()));
}

// Sets health alone: a percentage of 0.5 with a maximum of 200 gives 100. Mana and the state are
// left as they are, unlike in TovRevive, which also sets mana.
void Entity::Revive(float healthPercentage) {
    if (!IsServer()) return;
    SetHealth(R(static_cast<float>(healthMax()) * healthPercentage));
}

void Entity::TovRevive() {
    if (!IsServer()) return;
    const TovRespawn& settings = world_->respawn();
    SetHealth(R(settings.healthValue * static_cast<float>(healthMax())));
    SetMana(R(settings.manaValue * static_cast<float>(manaMax())));
}

// The position is at the foot of the volume, so the center lies half the height above it. A height
// of 2 and a radius of 0.5 give a center 1 above the position and extents of 0.5, 1 and 0.5.
Bounds Entity::ColliderBounds() const {
    Vector3 p = position();
    return {{p.x, p.y + colliderHeight * 0.5f, p.z}, {colliderRadius, colliderHeight * 0.5f, colliderRadius}};
}

Vector3 Entity::effectMount() const { return ColliderBounds().center; }

float Entity::ClosestDistance(const Entity& other) const {
    Vector3 a = ColliderBounds().extents, b = other.ColliderBounds().extents;
    // For bounds made by ColliderBounds the mean of the x and z extents is the radius. Positions 5
    // apart with radii of 0.5 each give 4; overlapping entities give 0 instead of a negative
    // distance.
    float d = Distance(position(), other.position()) - (a.x + a.z) * 0.5f - (b.x + b.z) * 0.5f;
    return std::max(d, 0.0f);
}

Vector3 Entity::ClosestPointOnCollider(Vector3 point) const {
    auto capsule = physics::CapsuleShape(position() + Vector3{0, colliderHeight * 0.5f, 0}, colliderRadius, colliderHeight);
    return physics::ShapeClosestPoint(capsule, point);
}

// ---- skills and buffs ----

// By hash: two names with one hash are an error of the skill family, so the hash names the record, and
// a record whose definition was removed is passed over instead of being looked up.
int32_t Entity::GetSkillIndexByName(const std::string& name) const {
    const int32_t hash = GetStableHashCode(name);
    for (int32_t i = 0; i < skills.Count(); ++i)
        if (skills[i].hash == hash && skills[i].FindData()) return i;
    return -1;
}

int32_t Entity::GetBuffIndexByName(const std::string& name) const {
    const int32_t hash = GetStableHashCode(name);
    for (int32_t i = 0; i < buffs.Count(); ++i)
        if (buffs[i].hash == hash && buffs[i].FindData()) return i;
    return -1;
}

bool Entity::CastCheckSelf(const Skill& skill, bool checkSkillReady) {
    return skill.CheckSelf(*this, Now(), checkSkillReady);
}

// Works on its own copy and writes it back with Set. The skill passed in must be the one at
// currentSkill, because that entry is replaced.
void Entity::StartCastSkill(Skill skill) {
    if (!IsServer() || !skills.ValidIndex(currentSkill)) return;
    skill.castTimeEnd = Now() + skill.castTime();
    skills.Set(currentSkill, skill);
    RpcSkillCastStarted(skill);
}

// Passes false for checkSkillReady, so the end of a cast tests the caster and the target again but
// does not ask for readiness.
bool Entity::CastChecksAtEnd(const Skill& skill) { return CastCheckSelf(skill, false) && CastCheckTarget(skill); }

// Mana and cooldown are charged here, not when the cast starts, so a cast that fails its last
// checks costs neither and just clears currentSkill.
void Entity::FinishCastSkill(Skill skill) {
    if (!IsServer()) return;
    if (CastChecksAtEnd(skill)) {
        skill.Apply(*this);
        RpcSkillCastFinished(skill);
        SetMana(mana() - skill.manaCosts());
        skill.cooldownEnd = Now() + skill.cooldown();
        // The index is tested after Apply, because currentSkill may have been reset by then, as
        // OnDeath does.
        if (skills.ValidIndex(currentSkill)) skills.Set(currentSkill, skill);
    } else {
        currentSkill = -1;
    }
}

void Entity::AddOrRefreshBuff(const Buff& buff) {
    if (!IsServer()) return;
    // A buff of the same name is replaced as a whole, so it never stacks with itself, and the new
    // record's level and times count even when they are lower.
    int32_t index = GetBuffIndexByName(buff.name());
    if (index != -1) buffs.Set(index, buff);
    else buffs.Add(buff);
}

void Entity::CleanupBuffs() {
    double now = Now();
    for (int32_t i = 0; i < buffs.Count();) {
        // RemoveAt moves the next buff to index i, so i advances only when nothing was removed;
        // otherwise that buff would be passed over.
        if (buffs[i].BuffTimeRemaining(now) == 0) buffs.RemoveAt(i);
        else ++i;
    }
}

// ---- broadcast calls ----

void Entity::RpcOnDamageReceived(int32_t amount, DamageType type) {
    // The lambda is the local form of the call and holds copies of the arguments. world_ is used
    // without a test, so the entity must be in a world; this goes for all three broadcasts.
    world_->Broadcast<&Entity::RpcOnDamageReceived>(
        *this, [=, this] { OnDamageReceivedClient(amount, type); }, amount, type);
}

void Entity::RpcSkillCastStarted(const Skill& skill) {
    world_->Broadcast<&Entity::RpcSkillCastStarted>(
        *this, [=, this] { OnSkillCastStartedClient(skill); }, skill);
}

void Entity::RpcSkillCastFinished(const Skill& skill) {
    world_->Broadcast<&Entity::RpcSkillCastFinished>(
        *this, [=, this] { OnSkillCastFinishedClient(skill); }, skill);
}

std::string Entity::DamagePopupText(int32_t amount, DamageType type) {
    switch (type) {
        case DamageType::Block: return "<i>Block!</i>";
        case DamageType::Crit: return std::to_string(amount) + " Crit!";
        case DamageType::Normal: break;
    }
    // Reached for Normal and also for a value outside the enumerators, so an odd type still shows
    // its number.
    return std::to_string(amount);
}

void Entity::OnDamageReceivedClient(int32_t amount, DamageType type) {
    damageReceivedAt = Now();
    if (!damagePopupTemplate.empty()) {
        Bounds b = ColliderBounds();
        // The popup appears above the middle of the body, at the top of its bounds.
        world_->ShowDamagePopup(damagePopupTemplate, {b.center.x, b.Max().y, b.center.z},
                                DamagePopupText(amount, type));
    }
    Hooks().InvokeMany<Entity, int32_t, DamageType>(kClassName, *this, "OnDamageReceived_", amount, type);
}

// A call can name a skill this client's content lacks; there is nothing to show for it then.
void Entity::OnSkillCastStartedClient(const Skill& skill) {
    const ScriptableSkill* data = skill.FindData();
    // A caster that is already dead here shows no cast effect; the finish below follows the same
    // rule.
    if (data && health() > 0) data->OnCastStarted(*this);
}

void Entity::OnSkillCastFinishedClient(const Skill& skill) {
    const ScriptableSkill* data = skill.FindData();
    if (!data || health() <= 0) return;
    data->OnCastFinished(*this);
    OnSkillCastFinished(skill);
}

// ---- triggers ----

void Entity::OnTriggerEnter(WorldObject& other) {
    // CanAttack reads this flag for both sides, so standing in a safe zone stops an entity from
    // attacking as well as from being attacked.
    if (other.tag() == tags::kSafeZone) inSafeZone = true;
}

void Entity::OnTriggerExit(WorldObject& other) {
    if (other.tag() == tags::kSafeZone) inSafeZone = false;
}

}  // namespace dm
