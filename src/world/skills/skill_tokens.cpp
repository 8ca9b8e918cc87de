/*
 * Writes a skill's values at one level into its tooltip text. Each function edits the string in
 * place and knows the tokens of one grouping, so a skill with bonuses and a buff needs two calls.
 * Tokens of a grouping that is not called stay in the text as written.
 */
#include "world/skills/skill_tokens.h"

#include "content/scriptable_skill.h"
#include "content/text_format.h"
#include "world/items/tooltip_numbers.h"
#include "world/skills/damage_skill.h"
#include "world/skills/heal_skill.h"

namespace dm {

void ReplaceDamageTokens(std::string& tip, const DamageSkill& s, int32_t level) {
    ReplaceAll(tip, "{DAMAGE}", std::to_string(s.damage.Get(level)));
    ReplaceAll(tip, "{STUNCHANCE}", RoundedPercent(s.stunChance.Get(level)));
    // The last argument is the number of decimals, so a stun of 2 seconds reads "2.0".
    ReplaceAll(tip, "{STUNTIME}", FixedDecimals(s.stunTime.Get(level), 1));
}

void ReplaceHealTokens(std::string& tip, const HealSkill& s, int32_t level) {
    ReplaceAll(tip, "{HEALSHEALTH}", std::to_string(s.healsHealth.Get(level)));
    ReplaceAll(tip, "{HEALSMANA}", std::to_string(s.healsMana.Get(level)));
}

void ReplaceBonusTokens(std::string& tip, const BonusSkill& s, int32_t level) {
    // The braces are part of the searched text, so names with a common beginning, such as
    // {BONUSHEALTHMAX} and {BONUSHEALTHPERCENTPERSECOND}, cannot match each other and the order of
    // these lines is free.
    ReplaceAll(tip, "{BONUSHEALTHMAX}", std::to_string(s.bonusHealthMax.Get(level)));
    ReplaceAll(tip, "{BONUSMANAMAX}", std::to_string(s.bonusManaMax.Get(level)));
    ReplaceAll(tip, "{BONUSDAMAGE}", std::to_string(s.bonusDamage.Get(level)));
    ReplaceAll(tip, "{BONUSDEFENSE}", std::to_string(s.bonusDefense.Get(level)));
    ReplaceAll(tip, "{BONUSBLOCKCHANCE}", RoundedPercent(s.bonusBlockChance.Get(level)));
    ReplaceAll(tip, "{BONUSCRITICALCHANCE}", RoundedPercent(s.bonusCriticalChance.Get(level)));
    ReplaceAll(tip, "{BONUSHEALTHPERCENTPERSECOND}", RoundedPercent(s.bonusHealthPercentPerSecond.Get(level)));
    ReplaceAll(tip, "{BONUSMANAPERCENTPERSECOND}", RoundedPercent(s.bonusManaPercentPerSecond.Get(level)));
    ReplaceAll(tip, "{BONUSSPEED}", FixedDecimals(s.bonusSpeed.Get(level), 2));
}

void ReplaceBuffTokens(std::string& tip, const BuffSkill& s, int32_t level) {
    // A buff time of 90 seconds reads "1m 30s".
    ReplaceAll(tip, "{BUFFTIME}", PrettySeconds(s.buffTime.Get(level)));
}

}  // namespace dm
