#pragma once
// TargetDamageSkill: hits the caster's target at once; a projectile, when set, adds a second hit when it
// arrives, and an effect flashes on the target.
#include "world/skills/damage_skill.h"
#include "world/skills/effect_templates.h"

namespace dm {

class TargetDamageSkill : public DamageSkill {
public:
    DefinitionRef<ProjectileSkillEffectTemplate> projectile;  // none for a plain hit
    DefinitionRef<OneTimeTargetSkillEffectTemplate> effect;   // none for no flash

    void Read(FieldReader& reader) override;
    // A target the caster may attack.
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    void Apply(Entity& caster, int32_t skillLevel) const override;
};

}  // namespace dm
