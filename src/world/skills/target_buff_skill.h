#pragma once
// TargetBuffSkill: buffs an ally of the caster's own kind, an enemy, or the caster itself, as the skill
// allows; a target it may not buff falls back to the caster.
#include "content/scriptable_skill.h"
#include "world/skills/buff_giving.h"
#include "world/skills/effect_templates.h"

namespace dm {

class TargetBuffSkill : public BuffSkill {
public:
    bool canBuffSelf = true;
    bool canBuffOthers = false;
    bool canBuffEnemies = false;
    DefinitionRef<BuffSkillEffectTemplate> effectTemplate;  // the template `effect` names
    void SpawnEffect(Entity& caster, Entity& target) const override { SpawnBuffEffect(*this, effectTemplate, caster, target); }

    void Read(FieldReader& reader) override;
    bool CheckSelf(Entity& caster, int32_t skillLevel) const override;
    // Plays the cast sound on clients.
    void OnCastFinished(Entity& caster) const override;
    // Sets the corrected target (see CorrectedTarget) as the caster's target; true when it lives.
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    // Buffs the caster's target if it still lives.
    void Apply(Entity& caster, int32_t skillLevel) const override;
    std::string ToolTip(int32_t level, bool showRequirements = false) const override;

    // A target other than the caster stays when it is of exactly the caster's class and others may be
    // buffed, or of another class, attackable, and enemies may be buffed. Otherwise the caster if it may
    // buff itself, else none.
    Entity* CorrectedTarget(Entity& caster) const;
};

}  // namespace dm
