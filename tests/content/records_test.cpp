// Creating the value records, the slot amount rules and Item equality.
#include <gtest/gtest.h>

#include "content/item_records.h"
#include "content/name_hash.h"
#include "content/quest_record.h"
#include "content/skill_records.h"
#include "content_test_kinds.h"

namespace dm {
namespace {

// The definitions are chosen in contrasting pairs: a plain item and two summoning ones, a skill
// with learnDefault and one without. Tests reach them through Def and build their records from the
// result.
class RecordsTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        UseContent({
            {"items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
            {"items/Wolf Whistle.json", R"({"kind": "TestSummonItem", "maxStack": 1, "summonHealth": 250})"},
            {"items/Frail Whistle.json", R"({"kind": "TestSummonItem", "maxStack": 1, "summonHealth": 0})"},
            {"skills/Strike.json", R"({"kind": "TestSkill", "learnDefault": true})"},
            {"skills/Fireball.json", R"({"kind": "TestSkill"})"},
            {"skills/Haste.json", R"({"kind": "TestBuffSkill", "buffTime": {"baseValue": 10, "bonusPerLevel": 2.5}})"},
            {"quests/Wolves.json", R"({"kind": "TestQuest"})"},
        });
    }
    // `Base` is the family type, because each family has its own dictionary: TestSummonItem
    // definitions are found through ScriptableItem. The reference points at the definition in the
    // current content and is meant for use within the test.
    template <typename Base>
    const Base& Def(const std::string& name) {
        const Base* d = Base::dict()->FindByName(name);
        // Throws because gtest's ASSERT macros work only in functions that return void; the
        // exception fails the test and names the missing definition.
        if (!d) throw std::runtime_error("no definition " + name);
        return *d;
    }
};

TEST_F(RecordsTest, ItemOfAPlainItemSummonsNothing) {
    Item item(Def<ScriptableItem>("Stone"));
    EXPECT_EQ(item.hash, GetStableHashCode("Stone"));
    EXPECT_EQ(item.summoned, kNoObject);
    EXPECT_EQ(item.summonedHealth, 0);
    EXPECT_EQ(item.summonedLevel, 0);
    EXPECT_EQ(item.summonedExperience, 0);
    EXPECT_EQ(item.name(), "Stone");
    EXPECT_EQ(item.maxStack(), 10);
}

// TestSummonItem always returns a health value, even 0, and that is what marks an item as
// summonable. Frail Whistle thus starts at level 1 with health 0, while Stone in the test above
// stays at level 0.
TEST_F(RecordsTest, ItemOfASummonableStartsWithTheCreaturesHealthAtLevelOne) {
    struct Case {
        const char* name;
        int32_t health;
    };
    const Case cases[] = {{"Wolf Whistle", 250}, {"Frail Whistle", 0}};  // a summonable, even with no health
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item item(Def<ScriptableItem>(c.name));
        EXPECT_EQ(item.hash, GetStableHashCode(c.name));
        EXPECT_EQ(item.summoned, kNoObject);
        EXPECT_EQ(item.summonedHealth, c.health);
        EXPECT_EQ(item.summonedLevel, 1);
        EXPECT_EQ(item.summonedExperience, 0);
    }
}

TEST_F(RecordsTest, SkillStartsLearnedOnlyWithLearnDefaultAndIsReadyAtOnce) {
    struct Case {
        const char* name;
        int32_t level;
    };
    const Case cases[] = {{"Strike", 1}, {"Fireball", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time passed in becomes the end of both the cast and the cooldown, so at that same
        // moment nothing is left to wait for.
        Skill skill(Def<ScriptableSkill>(c.name), 250.5);
        EXPECT_EQ(skill.hash, GetStableHashCode(c.name));
        EXPECT_EQ(skill.level, c.level);
        EXPECT_EQ(skill.castTimeEnd, 250.5);
        EXPECT_EQ(skill.cooldownEnd, 250.5);
        EXPECT_TRUE(skill.IsReady(250.5));
        EXPECT_FALSE(skill.IsCasting(250.5));
        EXPECT_FALSE(skill.IsOnCooldown(250.5));
        EXPECT_EQ(skill.CastTimeRemaining(250.5), 0.0f);
    }
}

// An end time is exclusive. At 10.5 the cast has 12 - 10.5 = 1.5 left and the cooldown 20 - 10.5 =
// 9.5; at exactly 12 the cast is over while the cooldown still runs, and at exactly 20 the skill
// is ready.
TEST_F(RecordsTest, SkillTimesCountDownFromTheirEnds) {
    Skill skill(Def<ScriptableSkill>("Fireball"), 0);
    skill.castTimeEnd = 12;
    skill.cooldownEnd = 20;
    EXPECT_FLOAT_EQ(skill.CastTimeRemaining(10.5), 1.5f);
    EXPECT_TRUE(skill.IsCasting(10.5));
    EXPECT_FLOAT_EQ(skill.CooldownRemaining(10.5), 9.5f);
    EXPECT_FALSE(skill.IsReady(10.5));
    EXPECT_FALSE(skill.IsCasting(12));
    EXPECT_TRUE(skill.IsOnCooldown(12));
    EXPECT_TRUE(skill.IsReady(20));
}

TEST_F(RecordsTest, BuffEndsAfterTheBuffTimeOfItsLevel) {
    // The dictionary hands out the family type, but a Buff is made from a BuffSkill. A cast to a
    // reference throws std::bad_cast if Haste is ever given another kind, so the test fails at
    // once.
    const auto& haste = dynamic_cast<const BuffSkill&>(Def<ScriptableSkill>("Haste"));
    struct Case {
        int32_t level;
        double end;  // 100 + 10 + 2.5 * (level - 1)
    };
    // Level 0 is not raised to 1: it gets one bonus less than the base, 10 - 2.5 = 7.5 seconds.
    const Case cases[] = {{1, 110}, {3, 115}, {0, 107.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Buff buff(haste, c.level, 100);
        EXPECT_EQ(buff.hash, GetStableHashCode("Haste"));
        EXPECT_EQ(buff.level, c.level);
        EXPECT_DOUBLE_EQ(buff.buffTimeEnd, c.end);
        EXPECT_FLOAT_EQ(buff.BuffTimeRemaining(105), static_cast<float>(c.end - 105));
        EXPECT_EQ(buff.BuffTimeRemaining(c.end), 0.0f);
    }
}

TEST_F(RecordsTest, QuestStartsWithoutProgress) {
    Quest quest(Def<ScriptableQuest>("Wolves"));
    EXPECT_EQ(quest.hash, GetStableHashCode("Wolves"));
    EXPECT_EQ(quest.progress, 0);
    EXPECT_FALSE(quest.completed);
}

// The values are all different, so two arguments stored in each other's place would show up.
TEST_F(RecordsTest, SlotCopiesWhatItIsGiven) {
    Item stone(Def<ScriptableItem>("Stone"));
    ItemSlot slot(stone, 4, 3, 2, std::vector<int32_t>{7, -1, 5});
    EXPECT_EQ(slot.item, stone);
    EXPECT_EQ(slot.amount, 4);
    EXPECT_EQ(slot.upgradeHoles, 3);
    EXPECT_EQ(slot.upgrade, 2);
    EXPECT_EQ(slot.upgradeIND, (std::vector<int32_t>{7, -1, 5}));
    EXPECT_FALSE(ItemSlot(stone, 1).upgradeIND.has_value());  // none, which differs from an empty list
}

TEST_F(RecordsTest, IncreaseAmountFillsUpToMaxStack) {
    struct Case {
        int32_t amount, increaseBy, added, after;
        const char* what;
    };
    // The amount added is limited by the room left: with 8 of 10 there is room for 2, so asking
    // for 5 adds 2. A slot that already holds 12 has no room, and must be left at 12 and not cut
    // down to 10.
    const Case cases[] = {
        {10, 3, 0, 10, "full stack"},
        {4, 3, 3, 7, "room for all"},
        {8, 5, 2, 10, "partial fill"},
        {0, 10, 10, 10, "empty slot to full"},
        {0, 25, 10, 10, "more than a stack"},
        {4, -3, 0, 4, "negative adds none"},
        {4, 0, 0, 4, "nothing"},
        {12, 1, 0, 12, "already above max stack"},
    };
    Item stone(Def<ScriptableItem>("Stone"));  // maxStack 10
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemSlot slot(stone, c.amount);
        EXPECT_EQ(slot.IncreaseAmount(c.increaseBy), c.added);
        EXPECT_EQ(slot.amount, c.after);
    }
}

TEST_F(RecordsTest, DecreaseAmountTakesAtMostWhatIsThere) {
    struct Case {
        int32_t amount, reduceBy, removed, after;
        const char* what;
    };
    // The return value is what was really removed, so amount before minus amount after: asking for
    // 7 out of 5 returns 5 and leaves 0. The amount never drops below zero, and a negative request
    // must not turn into an increase.
    const Case cases[] = {
        {5, 3, 3, 2, "part"},
        {5, 5, 5, 0, "all"},
        {5, 7, 5, 0, "more than there is"},
        {5, -3, 0, 5, "negative removes none"},
        {5, 0, 0, 5, "nothing"},
        {0, 1, 0, 0, "empty slot"},
    };
    Item stone(Def<ScriptableItem>("Stone"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemSlot slot(stone, c.amount);
        EXPECT_EQ(slot.DecreaseAmount(c.reduceBy), c.removed);
        EXPECT_EQ(slot.amount, c.after);
    }
}

TEST_F(RecordsTest, ItemEqualityIncludesEveryItemField) {
    // A summoning item starts with health 250 and level 1, so the changes below move real values,
    // to 249 and 2.
    const Item base(Def<ScriptableItem>("Wolf Whistle"));
    struct Case {
        const char* field;
        // A plain function pointer suffices because the lambdas capture nothing. Each one must
        // change a single field, or a field missing from the comparison could hide behind another;
        // a new Item field needs a case of its own.
        void (*change)(Item&);
    };
    const Case cases[] = {
        {"hash", [](Item& i) { i.hash += 1; }},
        {"summoned", [](Item& i) { i.summoned = 42; }},
        {"summonedHealth", [](Item& i) { i.summonedHealth -= 1; }},
        {"summonedLevel", [](Item& i) { i.summonedLevel = 2; }},
        {"summonedExperience", [](Item& i) { i.summonedExperience = 1; }},
    };
    EXPECT_EQ(Item(base), base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Item changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base);
        // The inequality is checked as well, so that the two operators cannot disagree.
        EXPECT_TRUE(changed != base);
    }
}

TEST_F(RecordsTest, ItemEqualityIgnoresTheSlotsUpgradeData) {
    const Item stone(Def<ScriptableItem>("Stone"));
    ItemSlot plain(stone, 3);
    // Differs from `plain` in amount, holes, upgrade and list, yet holds the same item, since none
    // of these are part of Item.
    ItemSlot upgraded(stone, 7, 4, 3, std::vector<int32_t>{1, 2, 3, 4});
    EXPECT_EQ(plain.item, upgraded.item);  // stacks merge by the item alone
    EXPECT_FALSE(plain == upgraded);
}

}  // namespace
}  // namespace dm
