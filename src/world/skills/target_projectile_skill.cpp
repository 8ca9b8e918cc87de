/*
 * Gates and fires a shot: the checks ask for ammunition, a target the caster can attack and enough
 * range, then Apply spends ammunition and launches the projectile.
 */
#include "world/skills/target_projectile_skill.h"

#include "content/field_reader.h"
#include "engine/core/log.h"
#include "world/entity.h"
#include "world/skills/ammunition.h"
#include "world/skills/skill_checks.h"

namespace dm {

void TargetProjectileSkill::Read(FieldReader& r) {
    DamageSkill::Read(r);
    r.Read("projectile", projectile);
    r.Read("unlimitedProjectile", unlimitedProjectile);
}

bool TargetProjectileSkill::CheckSelf(Entity& caster, int32_t level) const {
    // The flag is tested before the ammunition, so HasAmmunition is not asked when the skill needs
    // none.
    return DamageSkill::CheckSelf(caster, level) && (unlimitedProjectile || HasAmmunition(caster));
}

bool TargetProjectileSkill::CheckTarget(Entity& caster) const {
    Entity* target = caster.target();
    // The null test comes first because CanAttack is handed the target by reference.
    return target && caster.CanAttack(*target);
}

bool TargetProjectileSkill::CheckDistance(Entity& caster, int32_t level, Vector3& destination) const {
    return TargetInRange(*this, caster, level, destination);
}

void TargetProjectileSkill::Apply(Entity& caster, int32_t level) const {
    ConsumeAmmunition(caster);
    const auto* p = projectile.Get();
    if (!p) {
        log::Warning("{}: missing projectile", Name());
        return;
    }
    Launch(*p, caster, level);
}

}  // namespace dm
