/*
 * Checks the text that skill tooltips show once their tokens are replaced. Each case writes one
 * definition into fresh in-memory content, makes that content current and asks the skill for its
 * tooltip at a given level. No world is needed, since the text depends on the definition and the
 * level alone. The last tests add what surrounds this: the requirements after the text, and a buff
 * record that takes its level from itself.
 */
#include <gtest/gtest.h>

#include "content/skill_records.h"
#include "skill_test_world.h"

namespace dm {
namespace {

using namespace test;

struct TooltipCase {
    const char* name;
    // Becomes templates of the file Tip.json, so {NAME} gives "Tip".
    const char* definition;
    // Values grow from level 1: baseValue + bonusPerLevel * (level - 1).
    int32_t level;
    const char* expected;
};

class SkillTooltipTest : public ::testing::TestWithParam<TooltipCase> {};

TEST_P(SkillTooltipTest, FillsTheTokensOfItsKind) {
    // Must come before the lookup, which searches the current content.
    SetCurrentContent(SkillTestContent({{"skills/Tip.json", GetParam().definition}}));
    EXPECT_EQ(SkillNamed("Tip").ToolTip(GetParam().level), GetParam().expected);
}

// Levels first: damage at level 3 is 5 + 2 * 2 = 9. Percentages are whole numbers with halves
// going to the even one: 0.125 + 0.25 = 0.375 gives 38, 0.625 gives 62 and 0.015 gives 2. Decimals
// round a half upwards instead: a stun time of 1.25 shows 1.3 and a speed of 0.625 shows 0.63.
// Durations bring their own leading space, so "for{BUFFTIME}" with 60 + 30 = 90 s reads "for 1m
// 30s". Unset values show as 0, a repeated token is filled each time, and tokens of other kinds
// stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillTooltipTest,
    ::testing::Values(
        TooltipCase{"DamageAtItsLevel",
                    R"({"kind": "TargetDamageSkill", "damage": {"baseValue": 5, "bonusPerLevel": 2},
                        "toolTip": "{NAME} {LEVEL}: {DAMAGE} damage"})",
                    3, "Tip 3: 9 damage"},
        TooltipCase{"StunChanceInWholePercentHalvesToEven",
                    R"({"kind": "TargetProjectileSkill", "stunChance": {"baseValue": 0.125, "bonusPerLevel": 0.25},
                        "toolTip": "{STUNCHANCE}%"})",
                    2, "38%"},
        TooltipCase{"StunChanceRoundsDownBelowAHalf",
                    R"({"kind": "AreaDamageSkill", "stunChance": 0.333, "toolTip": "{STUNCHANCE}%"})", 1, "33%"},
        TooltipCase{"StunTimeWithOneDecimal",
                    R"({"kind": "TargetDamageSkill", "stunTime": {"baseValue": 1, "bonusPerLevel": 0.25},
                        "toolTip": "{STUNTIME}s / {STUNTIME}s"})",
                    2, "1.3s / 1.3s"},
        TooltipCase{"WholeStunTimeStillHasItsDecimal",
                    R"({"kind": "TargetDamageSkill", "stunTime": 2, "toolTip": "{STUNTIME}"})", 1, "2.0"},
        TooltipCase{"HealAmounts",
                    R"({"kind": "TargetHealSkill", "healsHealth": {"baseValue": 40, "bonusPerLevel": 10},
                        "healsMana": 3, "toolTip": "+{HEALSHEALTH} health +{HEALSMANA} mana"})",
                    2, "+50 health +3 mana"},
        TooltipCase{"AreaHealAmounts",
                    R"({"kind": "AreaHealSkill", "healsHealth": 25, "toolTip": "{HEALSHEALTH}/{HEALSMANA}"})", 1,
                    "25/0"},
        TooltipCase{"PassiveIntegerBonuses",
                    R"({"kind": "PassiveSkill", "bonusHealthMax": {"baseValue": 10, "bonusPerLevel": 5},
                        "bonusManaMax": 7, "bonusDamage": -2, "bonusDefense": 4,
                        "toolTip": "{BONUSHEALTHMAX} {BONUSMANAMAX} {BONUSDAMAGE} {BONUSDEFENSE}"})",
                    3, "20 7 -2 4"},
        TooltipCase{"PassiveFractionsAsPercent",
                    R"({"kind": "PassiveSkill", "bonusBlockChance": 0.05, "bonusCriticalChance": 0.625,
                        "bonusHealthPercentPerSecond": 0.015, "bonusManaPercentPerSecond": 0.1,
                        "toolTip": "{BONUSBLOCKCHANCE} {BONUSCRITICALCHANCE} {BONUSHEALTHPERCENTPERSECOND} {BONUSMANAPERCENTPERSECOND}"})",
                    1, "5 62 2 10"},
        TooltipCase{"SpeedWithTwoDecimals",
                    R"({"kind": "PassiveSkill", "bonusSpeed": {"baseValue": 0.5, "bonusPerLevel": 0.125},
                        "toolTip": "+{BONUSSPEED}"})",
                    2, "+0.63"},
        TooltipCase{"BuffBonusesAndDuration",
                    R"({"kind": "TargetBuffSkill", "bonusDefense": 10, "bonusSpeed": 1,
                        "buffTime": {"baseValue": 60, "bonusPerLevel": 30},
                        "toolTip": "+{BONUSDEFENSE} defense, +{BONUSSPEED} speed for{BUFFTIME}"})",
                    2, "+10 defense, +1.00 speed for 1m 30s"},
        TooltipCase{"AreaBuffDuration", R"({"kind": "AreaBuffSkill", "buffTime": 2.5, "toolTip": "{BUFFTIME}"})", 1,
                    " 2.5s"},
        TooltipCase{"BaseTokensStillWork",
                    R"({"kind": "AreaBuffSkill", "manaCosts": 15, "castRange": 7.5, "castTime": 1.5, "cooldown": 90,
                        "toolTip": "{MANACOSTS}/{CASTRANGE}/{CASTTIME}/{COOLDOWN}"})",
                    1, "15/7.5/ 1.5s/ 1m 30s"},
        TooltipCase{"TokensOfOtherKindsStay",
                    R"({"kind": "TargetHealSkill", "toolTip": "{DAMAGE} {BONUSDAMAGE} {BUFFTIME}"})", 1,
                    "{DAMAGE} {BONUSDAMAGE} {BUFFTIME}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkillTooltip, TheRequirementsFollowTheKindsTokens) {
    // Basic has to be in the same content because Tip names it as its predecessor.
    SetCurrentContent(SkillTestContent({
        {"skills/Basic.json", R"({"kind": "TargetDamageSkill"})"},
        {"skills/Tip.json", R"({"kind": "TargetDamageSkill", "damage": 8, "predecessor": "Basic",
                               "predecessorLevel": 2, "requiredLevel": 4, "toolTip": "{DAMAGE}"})"},
    }));
    // Passing true asks for the requirements. They follow the filled text after a blank line, each
    // on its own line, and the space before the last closing tag is part of the expected text.
    EXPECT_EQ(SkillNamed("Tip").ToolTip(1, true),
              "8\n\n<b>Required Level: 4</b>\n<b>Required Skill: Basic Lvl. 2 </b>\n");
}

TEST(SkillTooltip, ABuffRecordShowsItsSkillAtItsLevel) {
    SetCurrentContent(SkillTestContent({
        {"skills/Haste.json", R"({"kind": "TargetBuffSkill", "bonusSpeed": {"baseValue": 1, "bonusPerLevel": 0.5},
                                 "toolTip": "{BONUSSPEED}"})"},
    }));
    const auto& haste = SkillAs<BuffSkill>("Haste");
    // The level comes from the record: at level 3 the speed is 1 + 0.5 * 2 = 2, shown with two
    // decimals.
    EXPECT_EQ(Buff(haste, 3, 0).ToolTip(), "2.00");
}

}  // namespace
}  // namespace dm
