// The pet's server state machine: keep to the owner's side, fight what the owner fights.
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/pet/pet.h"
#include "world/player/player.h"

namespace dm {

// Dispatches on the current state; the handler's return value names the next one. Handlers for
// living states test for a lost owner first, then death, then stun, so those win over any fighting
// or following.
std::string Pet::UpdateServer() {
    const std::string& s = state();
    if (s == kIdle) return UpdateServer_IDLE();
    if (s == kMoving) return UpdateServer_MOVING();
    if (s == kCasting) return UpdateServer_CASTING();
    if (s == kStunned) return UpdateServer_STUNNED();
    if (s == kDead) return UpdateServer_DEAD();
    return InvalidState(s);
}

// ---- events ----

bool Pet::EventNeedReturnToOwner() const { return Distance(Destination(), position()) > returnDistance; }
// This is tested before the walking distance, since a far pet usually exceeds both. With the
// defaults of 25 and 30, a pet 27 away walks back and one 31 away is placed there.
bool Pet::EventNeedTeleportToOwner() const { return Distance(Destination(), position()) > teleportDistance; }

// Measured from the owner's side, not from the pet, so a fleeing target cannot lead the pet away
// from its owner.
bool Pet::EventTargetTooFarToFollow() const {
    const Entity* t = target();
    return t && Distance(Destination(), t->ClosestPointOnCollider(position())) > followDistance;
}

// False without a target or a chosen skill, so a pet starts chasing only after a skill has been
// picked. The destination is required by the call and not used here.
bool Pet::EventTargetTooFarToAttack() {
    Vector3 destination;
    return target() && skills.ValidIndex(currentSkill) && !CastCheckDistance(skills[currentSkill], destination);
}

// ---- actions ----

void Pet::ClearTargetAndSkill() {
    SetTarget(nullptr);
    currentSkill = -1;
}

void Pet::GoToOwner() {
    ClearTargetAndSkill();
    Navigate(Destination(), 0);
}

void Pet::Chase() {
    const Entity* t = target();
    if (!t) return;
    float range = skills.ValidIndex(currentSkill) ? skills[currentSkill].castRange() : 0.0f;
    // Stopping short of full range leaves the target some room to move: range 5 with ratio 0.8
    // stops at 4. Without a valid skill the range is 0 and the pet walks right up to the collider.
    Navigate(t->ClosestPointOnCollider(position()), range * attackToMoveRangeRatio);
}

void Pet::Teleport() { Warp(Destination()); }

int32_t Pet::NextSkill() {
    const int64_t count = skills.Count();
    for (int64_t i = 0; i < count; ++i) {
        // Starts after the last finished skill and wraps round, so skills take turns. With three
        // skills and lastSkill 1 the order is 2, 0, 1; the initial -1 starts at 0. The 64-bit sum
        // cannot overflow, and an empty list never reaches the modulo.
        int64_t k = ((int64_t{lastSkill} + 1 + i) % count + count) % count;
        if (CastCheckSelf(skills[static_cast<size_t>(k)])) return static_cast<int32_t>(k);
    }
    return -1;
}

void Pet::ChooseNextSkill() {
    if (skills.empty()) log::Error("{} has no skills to attack with.", name());
    else currentSkill = NextSkill();
}

// ---- handlers ----

std::string Pet::UpdateServer_IDLE() {
    if (EventOwnerDisappeared()) {
        DestroySelf();
        return kIdle;
    }
    if (health() == 0) {
        OnDeath();
        return kDead;
    }
    if (IsStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (Entity* t = target(); t && t->health() == 0) {
        ClearTargetAndSkill();
        return kIdle;
    }
    if (EventNeedTeleportToOwner()) {
        Teleport();
        return kIdle;
    }
    if (EventNeedReturnToOwner() || EventTargetTooFarToFollow()) {
        GoToOwner();
        return kMoving;
    }
    if (EventTargetTooFarToAttack()) {
        Chase();
        return kMoving;
    }
    if (skills.ValidIndex(currentSkill)) {
        Skill skill = skills[currentSkill];
        if (CastCheckSelf(skill) && CastCheckTarget(skill)) {
            StartCastSkill(skill);
            return kCasting;
        }
        // Distance was settled above, so another check failed; dropping the target as well keeps
        // the pet from retrying the same cast every update.
        ClearTargetAndSkill();
        return kIdle;
    }
    // Only picks the skill; range check, chase or cast follow in a later update. If none is ready,
    // currentSkill stays -1 and the choice is repeated.
    if (Entity* t = target(); t && t->health() > 0) ChooseNextSkill();
    return kIdle;
}

std::string Pet::UpdateServer_MOVING() {
    if (EventOwnerDisappeared()) {
        DestroySelf();
        return kMoving;
    }
    if (health() == 0) {
        OnDeath();
        ResetMovement();
        return kDead;
    }
    if (IsStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (!IsMoving()) return kIdle;
    if (Entity* t = target(); t && t->health() == 0) {
        ClearTargetAndSkill();
        ResetMovement();
        return kIdle;
    }
    if (EventNeedTeleportToOwner()) {
        Teleport();
        return kIdle;
    }
    // Only a distant target turns a walking pet back. One already walking home has had its target
    // cleared, so it passes this check and keeps its path.
    if (EventTargetTooFarToFollow()) {
        GoToOwner();
        return kMoving;
    }
    if (EventTargetTooFarToAttack()) {
        Chase();
        return kMoving;
    }
    // Reached when the target is in range or no skill is chosen yet. The pet stops and leaves the
    // cast to the idle handler.
    if (Entity* t = target(); t && t->health() > 0) {
        ChooseNextSkill();
        ResetMovement();
        return kIdle;
    }
    return kMoving;
}

std::string Pet::UpdateServer_CASTING() {
    if (Entity* t = target()) LookAtY(t->position());
    if (EventOwnerDisappeared()) {
        DestroySelf();
        return kCasting;
    }
    if (health() == 0) {
        OnDeath();
        return kDead;
    }
    if (IsStunned()) {
        // Only the skill is dropped; the target stays, so the pet can resume the fight after the
        // stun.
        currentSkill = -1;
        ResetMovement();
        return kStunned;
    }
    // A cast without a valid skill can never finish.
    if (!skills.ValidIndex(currentSkill)) {
        currentSkill = -1;
        return kIdle;
    }
    const Entity* t = target();
    if ((!t || t->health() == 0) && skills[currentSkill].cancelCastIfTargetDied()) {
        ClearTargetAndSkill();
        return kIdle;
    }
    if (skills[currentSkill].CastTimeRemaining(Now()) == 0) {
        FinishCastSkill(skills[currentSkill]);
        // The target is looked up again because the finished skill may have killed it.
        if (Entity* after = target(); after && after->health() == 0) SetTarget(nullptr);
        // Must be saved before currentSkill is cleared, as NextSkill continues from it.
        // Interrupted casts skip this and do not advance the rotation.
        lastSkill = currentSkill;
        currentSkill = -1;
        return kIdle;
    }
    return kCasting;
}

std::string Pet::UpdateServer_STUNNED() {
    if (EventOwnerDisappeared()) {
        DestroySelf();
        return kStunned;
    }
    if (health() > 0) return IsStunned() ? kStunned : kIdle;
    OnDeath();
    currentSkill = -1;
    return kDead;
}

std::string Pet::UpdateServer_DEAD() {
    if (EventOwnerDisappeared() || EventDeathTimeElapsed()) DestroySelf();
    return kDead;
}

}  // namespace dm
