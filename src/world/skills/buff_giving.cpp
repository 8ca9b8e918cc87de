/*
 * Applies a buff together with its visual effect, and builds the tooltip for buff skills. GiveBuff
 * changes the target first and then calls SpawnBuffEffect, which can also be called by itself to
 * show the effect without touching the buff.
 */
#include "world/skills/buff_giving.h"

#include "content/field_reader.h"
#include "content/skill_records.h"
#include "world/entity.h"
#include "world/skills/effect_templates.h"
#include "world/skills/skill_tokens.h"
#include "world/skills/spawn_effect.h"

namespace dm {

void ReadBuffEffect(FieldReader& r, DefinitionRef<BuffSkillEffectTemplate>& effect) { r.Read("effect", effect); }

void GiveBuff(const BuffSkill& skill, const DefinitionRef<BuffSkillEffectTemplate>& effect, Entity& caster,
              Entity& target, int32_t level) {
    target.AddOrRefreshBuff(Buff(skill, level, caster.Now()));
    SpawnBuffEffect(skill, effect, caster, target);
}

void SpawnBuffEffect(const BuffSkill& skill, const DefinitionRef<BuffSkillEffectTemplate>& effect, Entity& caster,
                     Entity& target) {
    if (const auto* e = effect.Get())
        SpawnEffect<BuffSkillEffect>(caster.world(), *e, target.position(), {}, caster, &target,
                                     [&](BuffSkillEffect& b) { b.buffName = skill.Name(); });
}

std::string BuffToolTip(const BuffSkill& skill, int32_t level, bool showRequirements) {
    // The qualified call bypasses virtual dispatch. A plain skill.ToolTip would run the skill's
    // own override, and one that calls this function would recurse without end.
    std::string tip = skill.ScriptableSkill::ToolTip(level, showRequirements);
    ReplaceBonusTokens(tip, skill, level);
    ReplaceBuffTokens(tip, skill, level);
    return tip;
}

}  // namespace dm
