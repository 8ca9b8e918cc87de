// What clients show of a monster: facing its target while casting, the loot indicator over a corpse
// with loot, and the flags the animation controller reads.
#include "engine/core/hooks.h"
#include "world/monster/monster.h"

namespace dm {

void Monster::UpdateClient() {
    if (state() == kCasting)
        if (Entity* t = target()) LookAtY(t->position());
    if (!lootIndicator.empty()) lootIndicatorPlaying = HasLoot();
    InvokeMonsterHooks("UpdateClient_");
}

void Monster::LateUpdate(double) {
    if (!IsClient() || !IsWorthUpdating()) return;
    UpdateAnimationFlags();
    InvokeMonsterHooks("AfterUpdate_");
}

void Monster::UpdateAnimationFlags() {
    const std::string& s = state();
    animation.moving = s == kMoving && agent.velocity().SqrMagnitude() != 0.0f;
    animation.casting = s == kCasting;
    animation.stunned = s == kStunned;
    animation.dead = s == kDead;
    const double now = Now();
    for (const Skill& skill : skills)
        if (const ScriptableSkill* data = skill.FindData()) animation.skills[data->Name()] = skill.CastTimeRemaining(now) > 0;
}

}  // namespace dm
