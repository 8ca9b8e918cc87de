#pragma once
// TargetProjectileSkill: a shot at the caster's target that hits only when the projectile arrives. The
// weapon's ammunition is needed to cast it (unless the skill waives that) and each shot uses one unit.
#include "world/skills/damage_skill.h"
#include "world/skills/effect_templates.h"

namespace dm {

class TargetProjectileSkill : public DamageSkill {
public:
    DefinitionRef<ProjectileSkillEffectTemplate> projectile;
    bool unlimitedProjectile = false;  // castable without ammunition; equipped ammunition is still used up

    void Read(FieldReader& reader) override;
    // The base check, and the caster has the weapon's ammunition or the skill needs none.
    bool CheckSelf(Entity& caster, int32_t skillLevel) const override;
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    // Uses one unit of ammunition, then launches the projectile; no direct hit.
    void Apply(Entity& caster, int32_t skillLevel) const override;
};

}  // namespace dm
