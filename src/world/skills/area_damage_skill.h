#pragma once
// AreaDamageSkill: hits every living monster within the cast range around the caster. It hurts monsters
// only, so players, pets and NPCs caught in it are spared, and a monster casting it hits itself.
#include "world/skills/damage_skill.h"
#include "world/skills/effect_templates.h"

namespace dm {

class AreaDamageSkill : public DamageSkill {
public:
    DefinitionRef<OneTimeAreaSkillEffectTemplate> effect;  // shown around the caster once per monster hit

    void Read(FieldReader& reader) override;
    // Without a living target the caster becomes its own target; always true.
    bool CheckTarget(Entity& caster) const override;
    // Around the caster: `destination` is the caster's position; always true.
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    void Apply(Entity& caster, int32_t skillLevel) const override;
};

}  // namespace dm
