#pragma once
// AreaDamageSkill: hits every living entity within the cast range around the caster that the caster may
// attack (CanAttack: not itself, nobody in a safe zone, nobody behind a wall, the caster's own kinds of
// prey) and that is not hidden. A player's area hurts monsters only, so players, pets and NPCs caught in
// it are spared; a monster's hurts the players it may attack, never itself or other monsters.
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
    // Whether one living entity in the sphere is hit.
    static bool Hurts(const Entity& caster, const Entity& victim);
};

}  // namespace dm
