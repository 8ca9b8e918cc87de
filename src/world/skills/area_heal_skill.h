#pragma once
// AreaHealSkill: heals every living entity of exactly the caster's class within the cast range around
// the caster, the caster included: players heal players, monsters monsters.
#include "world/skills/heal_skill.h"

namespace dm {

class AreaHealSkill : public HealSkill {
public:
    // The caster becomes its own target; always true.
    bool CheckTarget(Entity& caster) const override;
    // Around the caster: `destination` is the caster's position; always true.
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    void Apply(Entity& caster, int32_t skillLevel) const override;
};

}  // namespace dm
