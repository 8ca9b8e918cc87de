/*
 * Ties the small skill and buff records to their definitions. A record keeps the definition's
 * hash, a level and end times, and each use looks the definition up again by that hash. Tooltips
 * start from the definition's text and then pass through hooks that may edit it.
 */
#include "content/skill_records.h"

#include <algorithm>

#include "content/missing_definition.h"
#include "engine/core/hooks.h"

namespace dm {

// Both end times equal `now`, so nothing remains of either and IsReady(now) holds at once.
Skill::Skill(const ScriptableSkill& d, double now)
    : hash(d.Hash()), level(d.learnDefault ? 1 : 0), castTimeEnd(now), cooldownEnd(now) {}

const ScriptableSkill& Skill::data() const { return LookUpDefinition<ScriptableSkill>(hash); }

const ScriptableSkill* Skill::FindData() const {
    const Registry<ScriptableSkill>* registry = ScriptableSkill::dict();
    return registry ? registry->Find(hash) : nullptr;
}

bool Skill::CheckSelf(Entity& caster, double now, bool checkSkillReady) const {
    const ScriptableSkill* definition = FindData();
    return definition && (!checkSkillReady || IsReady(now)) && definition->CheckSelf(caster, level);
}

std::string Skill::ToolTip(bool showRequirements) const {
    std::string tip = data().ToolTip(std::max(level, 1), showRequirements);
    // std::string& is spelled out because deduction would pass the text by value and lose the
    // hooks' edits. The upgrade line is added afterwards, so it stays last.
    Hooks().InvokeMany<const Skill, std::string&>(kClassName, *this, "ToolTip_", tip);
    if (level >= 1 && level < maxLevel())
        tip += "\n\nUpgrade:\n<b>  Required Level: " + std::to_string(upgradeRequiredLevel()) + "</b>\n";
    return tip;
}

Buff::Buff(const BuffSkill& d, int32_t level_, double now)
    : hash(d.Hash()), level(level_), buffTimeEnd(now + d.buffTime.Get(level_)) {}

const BuffSkill& Buff::data() const {
    const auto* buff = dynamic_cast<const BuffSkill*>(&LookUpDefinition<ScriptableSkill>(hash));
    // The registry holds skills of every kind, so a hash may be found and still not name a
    // BuffSkill.
    if (!buff) throw MissingDefinitionError(ScriptableSkill::kFamilyName, hash);
    return *buff;
}

const BuffSkill* Buff::FindData() const {
    const Registry<ScriptableSkill>* registry = ScriptableSkill::dict();
    // dynamic_cast of a null pointer gives null, so an absent definition and one of another kind
    // end alike.
    return registry ? dynamic_cast<const BuffSkill*>(registry->Find(hash)) : nullptr;
}

std::string Buff::ToolTip() const {
    std::string tip = data().ToolTip(level, false);
    Hooks().InvokeMany<const Buff, std::string&>(kClassName, *this, "ToolTip_", tip);
    return tip;
}

}  // namespace dm
