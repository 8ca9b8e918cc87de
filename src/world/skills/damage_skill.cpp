/*
 * Holds what the hurting skills share: reading and checking the damage and stun values, the
 * tooltip, and two ways to deliver them. Hit deals its damage at once, with the caster's own
 * damage added. Launch puts only the skill's values on a projectile, which adds the caster's
 * damage when it arrives.
 */
#include "world/skills/damage_skill.h"

#include "content/field_reader.h"
#include "content/value_limits.h"
#include "world/entity.h"
#include "world/skills/cast_sound.h"
#include "world/skills/effect_templates.h"
#include "world/skills/projectile_skill_effect.h"
#include "world/skills/skill_checks.h"
#include "world/skills/skill_tokens.h"
#include "world/skills/spawn_effect.h"

namespace dm {

void DamageSkill::Read(FieldReader& r) {
    ScriptableSkill::Read(r);
    r.Read("damage", damage);
    r.Read("stunChance", stunChance);
    r.Read("stunTime", stunTime);
    // The checks below cover levels 1 to maxLevel, a range that is empty here.
    if (maxLevel < 1) return;  // told by the base
    RequireFraction(r, "stunChance", stunChance, 1, maxLevel);
    RequireNotNegative(r, "stunTime", stunTime, 1, maxLevel);
}

bool DamageSkill::CheckSelf(Entity& caster, int32_t level) const { return BaseCheckSelf(*this, caster, level); }

void DamageSkill::OnCastFinished(Entity& caster) const { PlayCastSound(*this, caster); }

std::string DamageSkill::ToolTip(int32_t level, bool showRequirements) const {
    std::string tip = ScriptableSkill::ToolTip(level, showRequirements);
    ReplaceDamageTokens(tip, *this, level);
    return tip;
}

void DamageSkill::Hit(Entity& caster, Entity& victim, int32_t level) const {
    // A caster with 20 damage and a skill worth 15 at this level give a raw amount of 35.
    caster.DealDamageAt(victim, HitAmount(caster.damage(), damage.Get(level)), stunChance.Get(level),
                        stunTime.Get(level));
}

void DamageSkill::Launch(const ProjectileSkillEffectTemplate& projectile, Entity& caster, int32_t level) const {
    SpawnEffect<ProjectileSkillEffect>(caster.world(), projectile, caster.effectMount(), caster.transform().rotation(),
                                       caster, caster.target(), [&](ProjectileSkillEffect& p) {
                                           // Worked out for this level at launch, so a level
                                           // gained during the flight does not change the shot.
                                           p.damage = damage.Get(level);
                                           p.stunChance = stunChance.Get(level);
                                           p.stunTime = stunTime.Get(level);
                                       });
}

}  // namespace dm
