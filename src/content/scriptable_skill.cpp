/*
 * Loads skill definitions in three layers, each calling the one below before its own keys:
 * ScriptableSkill, then BonusSkill, then BuffSkill. Values that change with the skill level are
 * checked over the levels 1 to maxLevel, so maxLevel has to be read and valid before any of those
 * checks. The check against the predecessor skill is deferred, because it needs another
 * definition.
 */
#include "content/scriptable_skill.h"

#include "content/field_reader.h"
#include "content/icon_color.h"
#include "content/text_format.h"
#include "content/value_limits.h"

namespace dm {

const Registry<ScriptableSkill>* ScriptableSkill::dict() { return CurrentContent().Get<ScriptableSkill>(); }

void ScriptableSkill::Read(FieldReader& r) {
    r.Read("followupDefaultAttack", followupDefaultAttack);
    r.Read("toolTip", toolTip);
    r.Read("image", image);
    ReadIconColor(r, iconColor);
    r.Read("learnDefault", learnDefault);
    r.Read("showCastBar", showCastBar);
    r.Read("cancelCastIfTargetDied", cancelCastIfTargetDied);
    r.Read("predecessor", predecessor);
    r.Read("predecessorLevel", predecessorLevel);
    r.Read("requiredWeaponCategory", requiredWeaponCategory);
    r.Read("requiredLevel", requiredLevel);
    r.Read("requiredSkillExperience", requiredSkillExperience);
    r.Read("maxLevel", maxLevel);
    r.Read("manaCosts", manaCosts);
    r.Read("castTime", castTime);
    r.Read("cooldown", cooldown);
    r.Read("castRange", castRange);
    r.Read("castSound", castSound);

    if (maxLevel < 1) {
        r.Fail("maxLevel", "must be at least 1, found " + std::to_string(maxLevel));
        return;  // the per-level checks below need a level range
    }
    // Tests the whole level range, since a value that is fine at level 1 can fall below 0 at a
    // higher level.
    RequireNotNegative(r, "manaCosts", manaCosts, 1, maxLevel);
    RequireNotNegative(r, "castTime", castTime, 1, maxLevel);
    RequireNotNegative(r, "cooldown", cooldown, 1, maxLevel);
    RequireNotNegative(r, "castRange", castRange, 1, maxLevel);
    if (predecessorLevel < 1) {
        r.Fail("predecessorLevel", "must be at least 1, found " + std::to_string(predecessorLevel));
    } else if (predecessor.IsSet()) {
        // A level the predecessor never reaches would make this skill impossible to learn.
        r.CheckLater("predecessorLevel", [name = predecessor.Name(), level = predecessorLevel](Content& content) {
            const auto* skills = content.Cached<ScriptableSkill>();
            const ScriptableSkill* before = skills ? skills->FindByName(name) : nullptr;
            // An empty text means no complaint. An unknown predecessor also passes here, as there
            // is no maxLevel to compare with. Level 5 against a maxLevel of 3 is reported; level 3
            // passes.
            if (!before || level <= before->maxLevel) return std::string();
            return std::to_string(level) + " is above the maxLevel of \"" + name + "\" (" +
                   std::to_string(before->maxLevel) + "), so this skill could never be learned";
        });
    }
}

std::string ScriptableSkill::ToolTip(int32_t level, bool showRequirements) const {
    std::string tip = toolTip;
    ReplaceAll(tip, "{NAME}", DisplayName());
    ReplaceAll(tip, "{LEVEL}", std::to_string(level));
    ReplaceAll(tip, "{CASTTIME}", PrettySeconds(castTime.Get(level)));
    ReplaceAll(tip, "{COOLDOWN}", PrettySeconds(cooldown.Get(level)));
    ReplaceAll(tip, "{CASTRANGE}", FormatFloat(castRange.Get(level)));
    ReplaceAll(tip, "{MANACOSTS}", std::to_string(manaCosts.Get(level)));
    if (showRequirements) {
        // Shows the character level needed for skill level 1, whatever level the tooltip is asked
        // for.
        tip += "\n\n<b>Required Level: " + std::to_string(requiredLevel.Get(1)) + "</b>\n";
        if (predecessor.IsSet())
            tip += "<b>Required Skill: " + predecessor.Name() + " Lvl. " + std::to_string(predecessorLevel) +
                   " </b>\n";
    }
    return tip;
}

void BonusSkill::Read(FieldReader& r) {
    // The base must run first: it reads maxLevel, which BuffSkill needs afterwards.
    ScriptableSkill::Read(r);
    r.Read("bonusHealthMax", bonusHealthMax);
    r.Read("bonusManaMax", bonusManaMax);
    r.Read("bonusDamage", bonusDamage);
    r.Read("bonusDefense", bonusDefense);
    r.Read("bonusBlockChance", bonusBlockChance);
    r.Read("bonusCriticalChance", bonusCriticalChance);
    r.Read("bonusHealthPercentPerSecond", bonusHealthPercentPerSecond);
    r.Read("bonusManaPercentPerSecond", bonusManaPercentPerSecond);
    r.Read("bonusSpeed", bonusSpeed);
}

void BuffSkill::Read(FieldReader& r) {
    BonusSkill::Read(r);
    r.Read("buffTime", buffTime);
    r.Read("effect", effect);
    // The base reports a maxLevel below 1 but does not tell its caller, so the test is repeated
    // here to avoid checking an empty level range.
    if (maxLevel >= 1) RequireNotNegative(r, "buffTime", buffTime, 1, maxLevel);
}

}  // namespace dm
