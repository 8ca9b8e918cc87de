#pragma once
// TargetHealSkill: heals the caster's target when it is of the caster's own kind and the skill may heal
// others, else the caster itself when the skill may heal its caster.
#include "world/skills/heal_skill.h"

namespace dm {

class TargetHealSkill : public HealSkill {
public:
    bool canHealSelf = true;
    bool canHealOthers = false;

    void Read(FieldReader& reader) override;
    // Sets the corrected target (see CorrectedTarget) as the caster's target; true when it lives.
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    // Heals the caster's target if it still lives.
    void Apply(Entity& caster, int32_t skillLevel) const override;

    // The target other than the caster, if it is of exactly the caster's class and others may be healed;
    // otherwise the caster if it may heal itself; otherwise none.
    Entity* CorrectedTarget(Entity& caster) const;
};

}  // namespace dm
