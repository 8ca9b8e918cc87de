#pragma once
// The skills that restore health and mana, on one target or on the caster's own kind around it. This
// grouping holds what they share; content uses the kinds derived from it.
#include <cstdint>
#include <string>

#include "content/scriptable_skill.h"
#include "world/skills/effect_templates.h"

namespace dm {

class HealSkill : public ScriptableSkill {
public:
    LinearInt healsHealth;
    LinearInt healsMana;
    DefinitionRef<OneTimeTargetSkillEffectTemplate> effect;  // none for no flash

    void Read(FieldReader& reader) override;
    bool CheckSelf(Entity& caster, int32_t skillLevel) const override;
    // Plays the cast sound on clients.
    void OnCastFinished(Entity& caster) const override;
    // The base tokens, then {HEALSHEALTH} and {HEALSMANA}.
    std::string ToolTip(int32_t level, bool showRequirements = false) const override;

protected:
    // Restores `target`'s health and mana by the skill's amounts at `level` (within their maximum), then
    // shows the heal effect on it.
    void Heal(Entity& caster, Entity& target, int32_t level) const;
};

}  // namespace dm
