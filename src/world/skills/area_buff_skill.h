#pragma once
// AreaBuffSkill: buffs every living entity of exactly the caster's class within the cast range around
// the caster, the caster included.
#include "content/scriptable_skill.h"
#include "world/skills/buff_giving.h"
#include "world/skills/effect_templates.h"

namespace dm {

class AreaBuffSkill : public BuffSkill {
public:
    DefinitionRef<BuffSkillEffectTemplate> effectTemplate;  // the template `effect` names
    void SpawnEffect(Entity& caster, Entity& target) const override { SpawnBuffEffect(*this, effectTemplate, caster, target); }

    void Read(FieldReader& reader) override;
    bool CheckSelf(Entity& caster, int32_t skillLevel) const override;
    // Plays the cast sound on clients.
    void OnCastFinished(Entity& caster) const override;
    // The caster becomes its own target; always true.
    bool CheckTarget(Entity& caster) const override;
    // Around the caster: `destination` is the caster's position; always true.
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    void Apply(Entity& caster, int32_t skillLevel) const override;
    std::string ToolTip(int32_t level, bool showRequirements = false) const override;
};

}  // namespace dm
