// The player's server state machine: one handler per state, each testing its events in priority order
// and returning the next state. Movement is the client's: the server only watches whether the agent
// moves, and "stop movement" below is ResetMovement.
//
// Request flags (cancel, respawn, crafting) live for one frame: a handler that has no row for a flag
// discards it on entry, so a cancel sent while crafting or a respawn sent while alive is lost rather
// than acted on much later.
#include <utility>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

std::string Player::UpdateServer() {
    const std::string& s = state();
    if (s == kIdle) return UpdateServer_IDLE();
    if (s == kMoving) return UpdateServer_MOVING();
    if (s == kCasting) return UpdateServer_CASTING();
    if (s == kStunned) return UpdateServer_STUNNED();
    if (s == kTrading) return UpdateServer_TRADING();
    if (s == kCrafting) return UpdateServer_CRAFTING();
    if (s == kDead) return UpdateServer_DEAD();
    return InvalidState(s);
}

// ---- events ----

bool Player::EventDied() const { return health() == 0; }
bool Player::EventStunned() const { return IsStunned(); }
bool Player::EventMoveStart() const { return state() != kMoving && IsMoving(); }
bool Player::EventMoveEnd() const { return state() == kMoving && !IsMoving(); }

bool Player::EventCancelAction() { return std::exchange(cancelActionRequested, false); }
bool Player::EventRespawn() { return std::exchange(respawnRequested, false); }
bool Player::EventCraftingStarted() { return std::exchange(craftingRequested, false); }

bool Player::EventCraftingDone() const { return state() == kCrafting && Now() > craftingTimeEnd.get(); }

bool Player::EventTradeStarted() const {
    const Player* partner = FindPlayerFromTradeInvitation();
    return partner && partner->tradeRequestFrom.get() == name();
}

bool Player::EventTradeDone() const { return state() == kTrading && tradeRequestFrom.get().empty(); }

bool Player::EventSkillRequest() const { return skills.ValidIndex(currentSkill); }

bool Player::EventSkillFinished() const {
    return skills.ValidIndex(currentSkill) && skills[currentSkill].CastTimeRemaining(Now()) == 0;
}

bool Player::EventTargetDisappeared() const { return target() == nullptr; }

bool Player::EventTargetDied() const {
    const Entity* t = target();
    return t && t->health() == 0;
}

bool Player::CastChecksPass() {
    Skill skill = skills[currentSkill];
    Vector3 destination;
    // In this order: the target check may retarget (heals and buffs), and the distance is the new target's.
    return CastCheckSelf(skill) && CastCheckTarget(skill) && CastCheckDistance(skill, destination);
}

// ---- handlers ----

std::string Player::UpdateServer_IDLE() {
    respawnRequested = false;
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    if (EventStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (EventCancelAction()) {
        SetTarget(nullptr);
        return kIdle;
    }
    if (EventTradeStarted()) {
        currentSkill = -1;
        SetTarget(FindPlayerFromTradeInvitation());
        return kTrading;
    }
    if (EventCraftingStarted()) {
        currentSkill = -1;
        return kCrafting;
    }
    if (EventMoveStart()) {
        currentSkill = -1;
        return kMoving;
    }
    if (EventSkillRequest() && !IsMounted()) {
        // Heal and buff checks may retarget the caster; the earlier target comes back when the cast ends.
        SetNextTarget(target());
        if (CastChecksPass()) {
            ResetMovement();
            nextSkill = -1;  // a new cast starts with nothing asked for behind it
            StartCastSkill(skills[currentSkill]);
            return kCasting;
        }
        currentSkill = -1;
        SetNextTarget(nullptr);
        return kIdle;
    }
    return kIdle;  // a skill requested while mounted stays requested
}

std::string Player::UpdateServer_MOVING() {
    respawnRequested = false;
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    if (EventStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (EventMoveEnd()) return kIdle;
    if (EventCancelAction()) {
        currentSkill = -1;  // the client stops its own movement
        return kIdle;
    }
    if (EventTradeStarted()) {
        currentSkill = -1;
        ResetMovement();
        SetTarget(FindPlayerFromTradeInvitation());
        return kTrading;
    }
    if (EventCraftingStarted()) {
        currentSkill = -1;
        ResetMovement();
        return kCrafting;
    }
    if (EventSkillRequest() && !IsMounted() && CastChecksPass()) {
        nextSkill = -1;
        StartCastSkill(skills[currentSkill]);  // without stopping: the cast begins while the player slides
        return kCasting;
    }
    return kMoving;  // a failed request stays requested
}

std::string Player::UpdateServer_CASTING() {
    respawnRequested = false;
    craftingRequested = false;
    if (Entity* t = target()) LookAtY(t->position());
    if (EventDied()) {
        OnDeath();
        nextSkill = -1;
        UseNextTargetIfAny();
        return kDead;
    }
    if (EventStunned()) {
        currentSkill = -1;
        nextSkill = -1;
        ResetMovement();
        return kStunned;
    }
    // The cast neither ends nor takes effect while the player moves: it completes on the first frame
    // the player stands still after its cast time.
    if (EventMoveStart()) return kCasting;
    if (EventCancelAction()) {
        currentSkill = -1;
        nextSkill = -1;
        UseNextTargetIfAny();
        return kIdle;
    }
    if (EventTradeStarted()) {
        currentSkill = -1;
        nextSkill = -1;
        ResetMovement();
        SetTarget(FindPlayerFromTradeInvitation());
        SetNextTarget(nullptr);
        return kTrading;
    }
    if (!skills.ValidIndex(currentSkill)) {
        // The record went away under the cast (the skill list was replaced): nothing is left to finish.
        currentSkill = -1;
        nextSkill = -1;
        UseNextTargetIfAny();
        return kIdle;
    }
    if ((EventTargetDisappeared() || EventTargetDied()) && skills[currentSkill].cancelCastIfTargetDied()) {
        currentSkill = -1;
        nextSkill = -1;
        UseNextTargetIfAny();
        return kIdle;
    }
    if (EventSkillFinished()) {
        const int32_t index = currentSkill;
        FinishCastSkill(skills[index]);
        // A skill asked for during the cast is requested now; IDLE starts it with every check, as any.
        currentSkill = std::exchange(nextSkill, -1);
        UseNextTargetIfAny();
        // The record as finished: with its cooldown when it took effect.
        const Skill cast = skills[index];
        Hooks().InvokeMany<Player, const Skill&>(kClassName, *this, "OnSkillCast_", cast);
        return kIdle;
    }
    return kCasting;
}

std::string Player::UpdateServer_STUNNED() {
    respawnRequested = false;
    cancelActionRequested = false;
    craftingRequested = false;
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    if (EventStunned()) return kStunned;
    return kIdle;
}

std::string Player::UpdateServer_TRADING() {
    respawnRequested = false;
    craftingRequested = false;
    if (EventDied()) {
        OnDeath();
        TradeCleanup();
        return kDead;
    }
    if (EventStunned()) {
        currentSkill = -1;
        ResetMovement();
        TradeCleanup();
        return kStunned;
    }
    if (EventMoveStart()) {
        ResetMovement();  // a trading player cannot walk away
        return kTrading;
    }
    if (EventCancelAction() || EventTargetDisappeared() || EventTargetDied() || EventTradeDone()) {
        TradeCleanup();
        return kIdle;
    }
    return kTrading;
}

std::string Player::UpdateServer_CRAFTING() {
    respawnRequested = false;
    cancelActionRequested = false;
    craftingRequested = false;
    if (EventDied()) {
        OnDeath();
        return kDead;
    }
    if (EventStunned()) {
        ResetMovement();
        return kStunned;
    }
    if (EventMoveStart()) {
        ResetMovement();
        return kCrafting;
    }
    if (EventCraftingDone()) {
        Craft();
        return kIdle;
    }
    return kCrafting;
}

std::string Player::UpdateServer_DEAD() {
    cancelActionRequested = false;
    craftingRequested = false;
    if (EventRespawn()) {
        Warp(RespawnDestination());
        TovRevive();
        return kIdle;
    }
    if (EventMoveStart()) {
        log::Warning("Player {} moved while dead. This should not happen.", name());
        return kDead;
    }
    const TovRespawn& settings = world().respawn();
    // Requested like CmdRespawn, so the respawn itself happens in the next frame.
    if (health() == 0 && settings.autoRespawn && timeDeath <= Now()) respawnRequested = true;
    return kDead;
}

}  // namespace dm
