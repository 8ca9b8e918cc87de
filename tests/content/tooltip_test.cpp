// Tooltip templates of items, slots, skills, buffs and quests: which tokens each stage fills, in which order.
#include <gtest/gtest.h>

#include <mutex>

#include "content/item_records.h"
#include "content/quest_record.h"
#include "content/skill_records.h"
#include "content_test_kinds.h"
#include "engine/core/hooks.h"

namespace dm {
namespace {

// Upgrade percentages the slot tooltip asks for: k = 2 for damage, k = 1 for defense.
int32_t damagePercent = 0, defensePercent = 0;
// The percentages are read at the time of the call, so a test may change them after installing the
// function. Any other kind yields -999, which would stand out in a tooltip as a wildly wrong
// bonus.
int32_t TestUpgradeBonus(const ItemSlot&, int32_t kind) {
    return kind == 2 ? damagePercent : kind == 1 ? defensePercent : -999;
}

// Holds one set of definitions whose tooltip templates are small enough to compare whole. The
// helpers build the records (items and skills) on top of them, so that a test can tell what the
// definition fills from what the record or slot adds.
class ToolTipTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The file name is the definition's name and so what {NAME} prints, blanks included.
        // Fields that a test relies on being absent, such as "sellable" of Stone or "rewardItem"
        // of Errand, are left out on purpose and should stay out.
        UseContent({
            {"items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10, "destroyable": true, "tradable": true,
                "buyPrice": 120, "sellPrice": 500,
                "toolTip": "{NAME}|{DESTROYABLE}|{SELLABLE}|{TRADABLE}|{BUYPRICE}|{SELLPRICE}|{NAME}"})"},
            {"items/Pebble.json", R"({"kind": "ScriptableItem", "maxStack": 10, "sellable": true,
                "toolTip": "{NAME} x{AMOUNT} +{UPGRADE} d={DAMAGEBONUS} f={DEFENSEBONUS}"})"},
            {"items/Wolf Whistle.json", R"({"kind": "TestSummonItem", "maxStack": 1, "summonHealth": 250,
                "toolTip": "{NAME} hp={SUMMONEDHEALTH} lv={SUMMONEDLEVEL} xp={SUMMONEDEXPERIENCE}"})"},
            {"items/Sword.json", R"({"kind": "TestEquipmentItem", "maxStack": 1, "category": "Blade",
                "toolTip": "{NAME} ({CATEGORY}) x{AMOUNT} +{UPGRADE} d={DAMAGEBONUS} f={DEFENSEBONUS} d={DAMAGEBONUS}"})"},
            {"items/Odd Sword.json", R"({"kind": "TestEquipmentItem", "maxStack": 1, "category": "{AMOUNT}/{NAME}",
                "toolTip": "[{CATEGORY}]"})"},
            {"skills/Spark.json", R"({"kind": "TestSkill", "toolTip": "{NAME}", "requiredLevel": 1})"},
            {"skills/Fireball.json", R"({"kind": "TestSkill",
                "toolTip": "{NAME} L{LEVEL} c={CASTTIME} cd={COOLDOWN} r={CASTRANGE} m={MANACOSTS}",
                "castTime": {"baseValue": 1.5, "bonusPerLevel": 0.5}, "cooldown": {"baseValue": 60, "bonusPerLevel": 30},
                "castRange": {"baseValue": 2.5, "bonusPerLevel": 0.25}, "manaCosts": {"baseValue": 10, "bonusPerLevel": 5},
                "requiredLevel": {"baseValue": 5, "bonusPerLevel": 2}, "maxLevel": 3,
                "predecessor": "Spark", "predecessorLevel": 2})"},
            {"skills/Haste.json", R"({"kind": "TestBuffSkill", "toolTip": "{NAME} L{LEVEL} m={MANACOSTS}",
                "manaCosts": {"baseValue": 4, "bonusPerLevel": 1}, "requiredLevel": 8, "maxLevel": 5})"},
            {"quests/Wolves.json", R"({"kind": "TestQuest", "requiredProgress": 3, "rewardGold": 50,
                "rewardExperience": 1200, "rewardItem": "Stone",
                "toolTip": "{NAME}: {REQUIRED} wolves, {REWARDGOLD} gold, {REWARDEXPERIENCE} xp, item '{REWARDITEM}'{STATUS}"})"},
            {"quests/Errand.json", R"({"kind": "TestQuest", "toolTip": "{NAME} item '{REWARDITEM}'"})"},
        });
    }
    // The upgrade function is set on the class, not on one slot, so it would carry over into later
    // tests if it were not cleared here.
    void TearDown() override {
        ItemSlot::SetUpgradeBonusFunction(nullptr);
        ContentTest::TearDown();
    }

    // `Base` chooses the dictionary to search, as items, skills and quests each have their own.
    template <typename Base>
    const Base& Def(const std::string& name) {
        const Base* d = Base::dict()->FindByName(name);
        // ASSERT macros work only in functions returning void. Throwing instead makes GoogleTest
        // report the missing name as a failure of the test.
        if (!d) throw std::runtime_error("no definition " + name);
        return *d;
    }
    Item ItemOf(const std::string& name) { return Item(Def<ScriptableItem>(name)); }
    // The level is set directly on the record, without any learning step, so tests can also ask
    // for level 0, the unlearned state.
    Skill SkillAt(const std::string& name, int32_t level) {
        Skill s(Def<ScriptableSkill>(name), 0);
        s.level = level;
        return s;
    }
};

// {NAME} stands at both ends of the template, so both places must be filled. Stone does not
// mention "sellable", which therefore shows as No.
TEST_F(ToolTipTest, ItemDefinitionFillsNameFlagsAndPricesWhereverTheyAppear) {
    // sellPrice was authored above buyPrice and is clamped to it.
    EXPECT_EQ(Def<ScriptableItem>("Stone").ToolTip(), "Stone|Yes|No|Yes|120|120|Stone");
    // The record of a plain item has nothing to add, so its text equals the definition's.
    EXPECT_EQ(ItemOf("Stone").ToolTip(), "Stone|Yes|No|Yes|120|120|Stone");
}

// A new record starts with the definition's summonHealth, level 1 and no experience. Afterwards
// the tooltip follows the record's own values, so two whistles of one definition can differ.
TEST_F(ToolTipTest, ItemRecordFillsTheSummonedTokensFromItsOwnFields) {
    Item whistle = ItemOf("Wolf Whistle");
    EXPECT_EQ(whistle.ToolTip(), "Wolf Whistle hp=250 lv=1 xp=0");
    whistle.summonedHealth = 90;
    whistle.summonedLevel = 3;
    // Too large for 32 bits, so both the field and its formatting have to be 64 bits wide.
    whistle.summonedExperience = 1234567890123;
    EXPECT_EQ(whistle.ToolTip(), "Wolf Whistle hp=90 lv=3 xp=1234567890123");
}

// The function is installed and both percentages are 50, so the bonus tokens stay only because
// Pebble is not equipment. Of the numbers, 5 is the amount and the last, 2, the upgrade; the one
// between them does not show.
TEST_F(ToolTipTest, SlotOfAPlainItemFillsAmountAndUpgradeButLeavesTheBonusTokens) {
    ItemSlot::SetUpgradeBonusFunction(TestUpgradeBonus);
    damagePercent = defensePercent = 50;
    ItemSlot slot(ItemOf("Pebble"), 5, 1, 2);
    EXPECT_EQ(slot.ToolTip(), "Pebble x5 +2 d={DAMAGEBONUS} f={DEFENSEBONUS}");
}

// An amount of 0 empties the whole text, for equipment and plain items alike, even when an upgrade
// of 3 is set.
TEST_F(ToolTipTest, EmptySlotHasNoTooltip) {
    EXPECT_EQ(ItemSlot(ItemOf("Sword"), 0).ToolTip(), "");
    EXPECT_EQ(ItemSlot(ItemOf("Pebble"), 0, 0, 3).ToolTip(), "");
}

// The shown bonus is the base plus the base times the percentage, with only the added part cut to
// a whole number: 15 at 10 percent is 15 + 1 = 16.
TEST_F(ToolTipTest, EquipmentSlotAddsTheTruncatedUpgradePercentageToEachBonus) {
    struct Case {
        int32_t damage, defense, damagePercent, defensePercent;
        const char* expected;
        const char* why;
    };
    // The negative row tells cutting from rounding down: -15 at 10 percent adds -1 and gives -16,
    // where rounding down would add -2 and give -17.
    const Case cases[] = {
        {15, 7, 10, 0, "Sword (Blade) x1 +4 d=16 f=7 d=16", "15 + trunc(1.5), 7 + 0"},
        {29, 7, 100, 50, "Sword (Blade) x1 +4 d=58 f=10 d=58",
         "29 / 100 is 0.28999999 in float, times 100 rounds to 29.0; 7 + trunc(3.5)"},
        {-15, -7, 10, 50, "Sword (Blade) x1 +4 d=-16 f=-10 d=-16", "truncated toward zero: -1.5 -> -1, -3.5 -> -3"},
        {10, 40, 0, 25, "Sword (Blade) x1 +4 d=10 f=50 d=10", "damage and defense use their own percentages"},
        {0, 0, 100, 100, "Sword (Blade) x1 +4 d=0 f=0 d=0", "no bonus, nothing to add"},
    };
    ItemSlot::SetUpgradeBonusFunction(TestUpgradeBonus);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The bonuses belong to the definition, so each case loads its own Sword with the two
        // numbers spliced into the JSON.
        UseContent({{"items/Sword.json", R"({"kind": "TestEquipmentItem", "maxStack": 1, "category": "Blade",
                "damageBonus": )" + std::to_string(c.damage) +
                                             R"(, "defenseBonus": )" + std::to_string(c.defense) + R"(,
                "toolTip": "{NAME} ({CATEGORY}) x{AMOUNT} +{UPGRADE} d={DAMAGEBONUS} f={DEFENSEBONUS} d={DAMAGEBONUS}"})"}});
        damagePercent = c.damagePercent;
        defensePercent = c.defensePercent;
        // The item is looked up after UseContent, so it is built from this case's definition.
        // {DAMAGEBONUS} stands twice in the template and both places must agree.
        EXPECT_EQ(ItemSlot(ItemOf("Sword"), 1, 4, 4).ToolTip(), c.expected);
    }
}

TEST_F(ToolTipTest, EachStageSeesTheOutputOfTheStagesBeforeIt) {
    // The kind stage inserts "{AMOUNT}/{NAME}" after the definition's {NAME} is done: the slot stage
    // fills {AMOUNT}, but {NAME} stays as written.
    EXPECT_EQ(ItemSlot(ItemOf("Odd Sword"), 3).ToolTip(), "[3/{NAME}]");

    // A ToolTip_ hook of Item runs after the summoned tokens and before the slot's.
    test::ScopedToolTipHook hook("Item", " <{SUMMONEDLEVEL}|{AMOUNT}|{UPGRADE}>");
    // An item on its own knows neither amount nor upgrade, so these tokens stay, both in the
    // template and in the text the hook added.
    EXPECT_EQ(ItemOf("Pebble").ToolTip(),
              "Pebble x{AMOUNT} +{UPGRADE} d={DAMAGEBONUS} f={DEFENSEBONUS} <{SUMMONEDLEVEL}|{AMOUNT}|{UPGRADE}>");
    // The slot works on the finished item text, so it also fills the tokens that came from the
    // hook. {SUMMONEDLEVEL} has no later stage to fill it and stays.
    EXPECT_EQ(ItemSlot(ItemOf("Pebble"), 6, 0, 1).ToolTip(),
              "Pebble x6 +1 d={DAMAGEBONUS} f={DEFENSEBONUS} <{SUMMONEDLEVEL}|6|1>");
}

// A value at a level is baseValue + bonusPerLevel * (level - 1). The cooldown at level 3 is 60 +
// 30 * 2 = 120 seconds, shown as 2m, and the range 2.5 + 0.25 * 2 = 3.
TEST_F(ToolTipTest, SkillDefinitionFillsItsTokensForTheGivenLevel) {
    struct Case {
        const char* skill;
        int32_t level;
        bool showRequirements;
        const char* expected;
    };
    // The blank after "c=" and "cd=" is not in the template; it comes from the time format, which
    // puts one before each part that is not days.
    const Case cases[] = {
        {"Fireball", 1, false, "Fireball L1 c= 1.5s cd= 1m r=2.5 m=10"},
        {"Fireball", 2, false, "Fireball L2 c= 2s cd= 1m 30s r=2.75 m=15"},
        {"Fireball", 3, false, "Fireball L3 c= 2.5s cd= 2m r=3 m=20"},
        // Requirements: the level to learn (level 1's) whatever level is shown, then the predecessor.
        {"Fireball", 2, true,
         "Fireball L2 c= 2s cd= 1m 30s r=2.75 m=15\n\n<b>Required Level: 5</b>\n<b>Required Skill: Spark Lvl. 2 "
         "</b>\n"},
        {"Spark", 1, true, "Spark\n\n<b>Required Level: 1</b>\n"},  // no predecessor, no skill line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " level " << c.level
                                        << (c.showRequirements ? " with" : " without") << " requirements");
        EXPECT_EQ(Def<ScriptableSkill>(c.skill).ToolTip(c.level, c.showRequirements), c.expected);
    }
}

// The upgrade line needs a learned skill below its maximum, so for Fireball it appears at levels 1
// and 2 but not at 0 or 3. It comes after the requirements when both are shown.
TEST_F(ToolTipTest, SkillRecordShowsLevelOneWhenUnlearnedAndAnUpgradeLineBelowMaxLevel) {
    const std::string level1 = "Fireball L1 c= 1.5s cd= 1m r=2.5 m=10";
    const std::string level2 = "Fireball L2 c= 2s cd= 1m 30s r=2.75 m=15";
    const std::string requirements = "\n\n<b>Required Level: 5</b>\n<b>Required Skill: Spark Lvl. 2 </b>\n";
    struct Case {
        int32_t level;
        bool showRequirements;
        std::string expected;
    };
    // The upgrade line names the required level of the next level: 5 + 2 * level.
    const Case cases[] = {
        {0, false, level1},  // unlearned: level-1 values, nothing to upgrade
        {0, true, level1 + requirements},
        {1, false, level1 + "\n\nUpgrade:\n<b>  Required Level: 7</b>\n"},
        {2, true, level2 + requirements + "\n\nUpgrade:\n<b>  Required Level: 9</b>\n"},
        {3, false, "Fireball L3 c= 2.5s cd= 2m r=3 m=20"},  // at maxLevel: no upgrade line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.showRequirements ? " with" : " without")
                                        << " requirements");
        // The level comes from the record here, whereas the definition's ToolTip takes it as an
        // argument.
        EXPECT_EQ(SkillAt("Fireball", c.level).ToolTip(c.showRequirements), c.expected);
    }
}

// The hook's {LEVEL} stays as written because the skill's tokens are filled by then, and the
// upgrade line is put after whatever the hooks append.
TEST_F(ToolTipTest, SkillHooksRunBeforeTheUpgradeLine) {
    test::ScopedToolTipHook hook("Skill", " [hook {LEVEL}]");
    EXPECT_EQ(SkillAt("Fireball", 1).ToolTip(),
              "Fireball L1 c= 1.5s cd= 1m r=2.5 m=10 [hook {LEVEL}]\n\nUpgrade:\n<b>  Required Level: 7</b>\n");
}

TEST_F(ToolTipTest, BuffShowsItsLevelWithoutRequirementsOrUpgradeAndRunsItsOwnHooks) {
    // The cast to a reference throws if Haste is not a buff skill, so the test fails here and not
    // at a later use.
    const auto& haste = dynamic_cast<const BuffSkill&>(Def<ScriptableSkill>("Haste"));
    Buff buff(haste, 3, 0);
    // Mana at level 3 is 4 + 1 * 2 = 6. Haste requires level 8 and could still rise to 5, so a
    // skill's tooltip would have had both extra parts to show.
    EXPECT_EQ(buff.ToolTip(), "Haste L3 m=6");
    test::ScopedToolTipHook buffHook("Buff", " [buff]");
    test::ScopedToolTipHook skillHook("Skill", " [skill]");  // the Skill list is not the Buff list
    EXPECT_EQ(buff.ToolTip(), "Haste L3 m=6 [buff]");
}

TEST_F(ToolTipTest, QuestFillsRewardsAndStatusThenItsHooks) {
    Quest wolves(Def<ScriptableQuest>("Wolves"));
    const std::string open = "Wolves: 3 wolves, 50 gold, 1200 xp, item 'Stone'";
    struct Case {
        int32_t progress;
        std::string expected;
    };
    // The quest counts as complete from the required 3 upward, so overshooting to 7 still shows
    // it. Below that, {STATUS} is replaced by nothing.
    const Case cases[] = {{0, open}, {2, open}, {3, open + "<i>Complete!</i>"}, {7, open + "<i>Complete!</i>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        wolves.progress = c.progress;
        EXPECT_EQ(wolves.ToolTip(test::StandInPlayer()), c.expected);
    }
    test::ScopedToolTipHook hook("Quest", " {STATUS}{REWARDGOLD}");  // too late for either token
    EXPECT_EQ(wolves.ToolTip(test::StandInPlayer()), open + "<i>Complete!</i> {STATUS}{REWARDGOLD}");
}

// The token is still replaced when there is no item, leaving the two quotes of the template with
// nothing between them.
TEST_F(ToolTipTest, QuestWithoutRewardItemShowsItAsNothing) {
    EXPECT_EQ(Quest(Def<ScriptableQuest>("Errand")).ToolTip(test::StandInPlayer()), "Errand item ''");
}

// Completion runs the definition's step and then the Completed_ hooks of Quest with the definition.
std::vector<std::string>* completedLog = nullptr;

TEST_F(ToolTipTest, QuestCompletionRunsTheCompletedHooksWithTheDefinition) {
    // The hook is registered once per process and stays registered; a second registration, as when
    // the tests are repeated, would log each completion twice.
    static std::once_flag once;
    std::call_once(once, [] {
        Hooks().Register<const Quest, const ScriptableQuest&>(
            "Quest", "Completed_", "Completed_Test", [](const Quest& q, const ScriptableQuest& d) {
                // The hook outlives this test, so it must do nothing while no log is set.
                if (completedLog) completedLog->push_back(d.Name() + " progress " + std::to_string(q.progress));
            });
    });
    std::vector<std::string> log;
    completedLog = &log;
    Quest wolves(Def<ScriptableQuest>("Wolves"));
    wolves.progress = 3;
    wolves.OnCompleted(test::StandInPlayer());
    // Cleared before the local log goes away; otherwise the hook would be left with a dangling
    // pointer.
    completedLog = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"Wolves progress 3"}));
}

}  // namespace
}  // namespace dm
