/*
 * Strikes the caster's current target, with an optional projectile and flash. The target is taken
 * as selected: unlike the heal and buff kinds, CheckTarget corrects nothing and simply fails if
 * the caster cannot attack it.
 */
#include "world/skills/target_damage_skill.h"

#include "content/field_reader.h"
#include "world/entity.h"
#include "world/skills/skill_checks.h"
#include "world/skills/spawn_effect.h"

namespace dm {

void TargetDamageSkill::Read(FieldReader& r) {
    DamageSkill::Read(r);
    r.Read("projectile", projectile);
    r.Read("effect", effect);
}

bool TargetDamageSkill::CheckTarget(Entity& caster) const {
    Entity* target = caster.target();
    return target && caster.CanAttack(*target);
}

bool TargetDamageSkill::CheckDistance(Entity& caster, int32_t level, Vector3& destination) const {
    return TargetInRange(*this, caster, level, destination);
}

void TargetDamageSkill::Apply(Entity& caster, int32_t level) const {
    Entity* target = caster.target();
    // The launch comes before the null test, so it happens even without a target, and Launch is
    // given only the caster.
    if (const auto* p = projectile.Get()) Launch(*p, caster, level);
    if (!target) return;  // the checks passed at the cast's end; a target gone since leaves nothing to hit
    if (const auto* e = effect.Get())
        SpawnEffect<OneTimeTargetSkillEffect>(caster.world(), *e, target->position(), {}, caster, target);
    // Hitting last means the flash takes the target's position before the damage can affect it.
    Hit(caster, *target, level);
}

}  // namespace dm
