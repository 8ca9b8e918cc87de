// The monster's server state machine: one handler per state, each testing its events in priority order
// and returning the next state.
#include <cmath>

#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/monster/monster.h"

namespace dm {

std::string Monster::UpdateServer() {
    const std::string& s = state();
    // A corpse keeps its loot time; a living called monster simply goes.
    if (s != kDead && EventCallEnded()) {
        // This path skips OnDeath, so no loot is rolled and no death hooks run.
        world().objects().Destroy(id());
        return s;
    }
    if (s == kIdle) return UpdateServer_IDLE();
    if (s == kMoving) return UpdateServer_MOVING();
    if (s == kCasting) return UpdateServer_CASTING();
    if (s == kStunned) return UpdateServer_STUNNED();
    if (s == kDead) return UpdateServer_DEAD();
    return InvalidState(s);
}

// ---- events ----

bool Monster::EventDied() const { return health() == 0; }
bool Monster::EventStunned() const { return IsStunned(); }

bool Monster::EventTargetDied() const {
    const Entity* t = target();
    return t && t->health() == 0;
}

bool Monster::EventTargetDisappeared() const { return target() == nullptr; }

// Measured from home, not from the monster: with followDistance 20, a target 21 from home is given
// up even when the monster stands right beside it.
bool Monster::EventTargetTooFarToFollow() const {
    const Entity* t = target();
    return t && Distance(startPosition, t->ClosestPointOnCollider(position())) > followDistance;
}

// False until a skill is chosen, because the distance depends on that skill. The destination is
// only an out parameter here; Chase works out its own.
bool Monster::EventTargetTooFarToAttack() {
    Vector3 destination;
    return target() && skills.ValidIndex(currentSkill) && !CastCheckDistance(skills[currentSkill], destination);
}

bool Monster::EventTargetEnteredSafeZone() const {
    const Entity* t = target();
    return t && t->inSafeZone;
}

bool Monster::EventSkillRequest() const { return skills.ValidIndex(currentSkill); }

bool Monster::EventSkillFinished() const {
    return skills.ValidIndex(currentSkill) && skills[currentSkill].CastTimeRemaining(Now()) == 0;
}

bool Monster::EventAggro() const {
    const Entity* t = target();
    return t && t->health() > 0;
}

bool Monster::EventMoveEnd() const { return state() == kMoving && !IsMoving(); }

// With moveProbability 0.1 and a frame of 0.02 s the chance is 0.002, about one walk in ten idle
// seconds at any frame rate. Each call uses up a draw.
bool Monster::EventMoveRandomly() {
    // The draw lies in [0, 1): comparing with "below" keeps a chance of 0 impossible and of 1 certain.
    double chance = double{moveProbability} * world().objects().DeltaTime();
    return world().random().Value() < chance;
}

bool Monster::EventDeathTimeElapsed() const { return state() == kDead && Now() >= deathTimeEnd; }

bool Monster::EventRespawnTimeElapsed() const { return state() == kDead && respawn && Now() >= respawnTimeEnd; }

bool Monster::EventCallEnded() const {
    return caller != kNoObject && (Now() >= leaveTime || world().objects().Find(caller) == nullptr);
}

// ---- common actions ----

void Monster::ClearTargetAndSkill() {
    SetTarget(nullptr);
    currentSkill = -1;
}

// The target has to go first: if it stayed, EventTargetTooFarToFollow would hold again on the next
// frame and the monster could not settle at home.
void Monster::GoHome() {
    ClearTargetAndSkill();
    Navigate(startPosition, 0);
}

void Monster::Chase() {
    const Entity* t = target();
    if (!t) return;
    // A cast range of 10 with ratio 0.8 stops the monster 8 from the target, which leaves the
    // target 2 to drift before the chase starts again. Without a chosen skill the range is 0.
    float range = skills.ValidIndex(currentSkill) ? skills[currentSkill].castRange() : 0.0f;
    Navigate(t->ClosestPointOnCollider(position()), range * attackToMoveRangeRatio);
}

// Vanishes as if dead, without loot or rewards, and comes back at home after the respawn time. The old
// deathTimeEnd stays, so the monster is hidden in the very next frame.
void Monster::FleeToRespawn() {
    // The qualified call bypasses Monster::OnDeath, which would roll loot and set both end times.
    Entity::OnDeath();
    respawnTimeEnd = Now() + respawnTime;
}

// This only selects; the handlers test range and start the cast on later frames. When no skill
// passes, NextSkill gives -1 and the choice is repeated while the target lives.
void Monster::ChooseNextSkill() {
    if (skills.empty()) log::Error("{} has no skills to attack with.", name());
    else currentSkill = NextSkill();
}

// ---- handlers ----

std::string Monster::UpdateServer_IDLE() {
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    if (EventStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (EventTargetDied()) {
        ClearTargetAndSkill();
        return kIdle;
    }
    if (EventTargetTooFarToFollow()) {
        GoHome();
        return kMoving;
    }
    // Comes before the skill request, because that branch calls only the self and target checks
    // and leaves distance to this test.
    if (EventTargetTooFarToAttack()) {
        Chase();
        return kMoving;
    }
    if (EventTargetEnteredSafeZone()) {
        FleeToRespawn();
        return kDead;
    }
    if (EventSkillRequest()) {
        Skill skill = skills[currentSkill];
        bool selfOk = CastCheckSelf(skill);
        if (selfOk && CastCheckTarget(skill)) {
            StartCastSkill(skill);
            return kCasting;
        }
        if (selfOk) SetTarget(nullptr);  // only the target check failed
        // Dropping the skill lets the next frame choose again. If the self check failed, the
        // target is kept and EventAggro picks another skill for it.
        currentSkill = -1;
        return kIdle;
    }
    if (EventAggro()) {
        ChooseNextSkill();
        return kIdle;
    }
    if (EventMoveRandomly()) {
        // The point is taken around home rather than the current position, so repeated walks never
        // add up to a drift away. The circle's y becomes the world's z.
        Vector2 r = world().random().InsideUnitCircle() * moveDistance;
        Navigate(startPosition + Vector3{r.x, 0, r.y}, 0);
        return kMoving;
    }
    return kIdle;
}

std::string Monster::UpdateServer_MOVING() {
    if (EventDied()) {
        OnDeath();
        // The dead state's handler does not touch the path, so the walk is stopped here.
        ResetMovement();
        return kDead;
    }
    if (EventStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (EventMoveEnd()) return kIdle;
    if (EventTargetDied()) {
        ClearTargetAndSkill();
        ResetMovement();
        return kIdle;
    }
    if (EventTargetTooFarToFollow()) {
        GoHome();
        return kMoving;
    }
    if (EventTargetTooFarToAttack()) {
        Chase();  // re-aim at the moving target
        return kMoving;
    }
    if (EventTargetEnteredSafeZone()) {
        FleeToRespawn();
        return kDead;
    }
    // A living target here either has no skill chosen against it yet or is within range of the
    // chosen one. Choosing again starts from the unchanged lastSkill, so it gives the same skill
    // unless the self checks now turn out differently. Idle then starts the cast.
    if (EventAggro()) {
        ChooseNextSkill();
        ResetMovement();
        return kIdle;
    }
    return kMoving;
}

// No distance event is tested here, so a target that walks out of range does not break a running
// cast.
std::string Monster::UpdateServer_CASTING() {
    if (Entity* t = target()) LookAtY(t->position());
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    if (EventStunned()) {
        // lastSkill stays as it was, so the rotation tries the interrupted skill first after the
        // stun.
        currentSkill = -1;
        ResetMovement();
        return kStunned;
    }
    // A cast without a valid skill can never finish; rather than stand casting forever, give it up.
    if (!skills.ValidIndex(currentSkill)) {
        log::Warning("{}: casting without a skill (index {}); back to idle", name(), currentSkill.get());
        currentSkill = -1;
        return kIdle;
    }
    // One flag governs all three cases below: target gone, dead or in a safe zone. When it is
    // false, the cast runs to its end regardless.
    const bool cancelIfTargetDied = skills[currentSkill].cancelCastIfTargetDied();
    if ((EventTargetDisappeared() || EventTargetDied()) && cancelIfTargetDied) {
        ClearTargetAndSkill();
        return kIdle;
    }
    if (EventTargetEnteredSafeZone() && cancelIfTargetDied) {
        FleeToRespawn();
        return kDead;
    }
    if (EventSkillFinished()) {
        FinishCastSkill(skills[currentSkill]);
        // Checked after the skill has taken effect, since the cast itself may have killed the
        // target.
        if (Entity* t = target(); t && t->health() == 0) SetTarget(nullptr);
        // Must be saved before currentSkill is cleared. With three skills and lastSkill 2,
        // NextSkill begins at (2 + 1) % 3 = 0.
        lastSkill = currentSkill;
        currentSkill = -1;
        return kIdle;
    }
    return kCasting;
}

std::string Monster::UpdateServer_STUNNED() {
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    return EventStunned() ? kStunned : kIdle;
}

std::string Monster::UpdateServer_DEAD() {
    // Tested before the corpse time, which has also run out by now and would otherwise keep the
    // monster hidden for good. Death at 100 with deathTime 30 and respawnTime 10 hides the corpse
    // at 130 and respawns at 140.
    if (EventRespawnTimeElapsed()) {
        RespawnAtHome();
        return kIdle;
    }
    if (EventDeathTimeElapsed()) {
        if (respawn) Hide();  // every frame until the respawn
        else world().objects().Destroy(id());
        return kDead;
    }
    return kDead;
}

}  // namespace dm
