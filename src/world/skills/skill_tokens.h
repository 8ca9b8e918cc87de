#pragma once
// Tooltip tokens of the skill groupings, replaced after the base tokens of every skill. Each kind calls
// the ones of its grouping in this order: damage, heal, or bonus followed by buff.
#include <cstdint>
#include <string>

namespace dm {

class BonusSkill;
class BuffSkill;
class DamageSkill;
class HealSkill;

// {DAMAGE}, {STUNCHANCE} (whole percent), {STUNTIME} (one decimal).
void ReplaceDamageTokens(std::string& tip, const DamageSkill& skill, int32_t level);
// {HEALSHEALTH}, {HEALSMANA}.
void ReplaceHealTokens(std::string& tip, const HealSkill& skill, int32_t level);
// The integer bonuses as they are, the chances and percentages per second as whole percent, {BONUSSPEED}
// with two decimals.
void ReplaceBonusTokens(std::string& tip, const BonusSkill& skill, int32_t level);
// {BUFFTIME} as a duration ("1m 30s").
void ReplaceBuffTokens(std::string& tip, const BuffSkill& skill, int32_t level);

}  // namespace dm
