// Records whose hash names no definition of their kind.
#include <gtest/gtest.h>

#include <functional>

#include "content/item_records.h"
#include "content/missing_definition.h"
#include "content/name_hash.h"
#include "content/quest_record.h"
#include "content/skill_records.h"
#include "content_test_kinds.h"
#include "engine/core/log.h"

namespace dm {
namespace {

// The default content holds one definition for each kind of record, so a lookup here fails because
// of the hash it uses and not because its family is empty.
class MissingDefinitionTest : public test::ContentTest {
protected:
    void SetUp() override {
        // Must come first: it registers TestSkill, TestBuffSkill and TestQuest, which the files
        // below name as their kinds.
        ContentTest::SetUp();
        UseContent({
            {"items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
            {"skills/Strike.json", R"({"kind": "TestSkill"})"},
            {"skills/Haste.json", R"({"kind": "TestBuffSkill"})"},
            {"quests/Wolves.json", R"({"kind": "TestQuest"})"},
        });
    }

    // The text of the MissingDefinitionError that `lookUp` throws, or a note that it threw none.
    static std::string ErrorOf(const std::function<void()>& lookUp) {
        // Only MissingDefinitionError is turned into text. An exception of another type passes
        // through and fails the test under its own message.
        try {
            lookUp();
        } catch (const MissingDefinitionError& e) {
            return e.what();
        }
        return "(no MissingDefinitionError)";
    }
};

// The records are default-constructed and given a hash by hand, which needs no definition; the
// failure comes only when a record looks its definition up.
TEST_F(MissingDefinitionTest, EachRecordNamesItsFamilyAndTheHash) {
    Item item;
    item.hash = 12345;
    Skill skill;
    // Hashes are signed 32-bit values, so the message has to show the minus sign as well.
    skill.hash = -77;
    Quest quest;
    quest.hash = GetStableHashCode("Stone");  // an item's name is no quest
    Buff buff;
    buff.hash = 9;
    Buff notABuff;
    notABuff.hash = GetStableHashCode("Strike");  // a skill, but not a buff skill: the skill wording too
    // Both names do exist in the content, as an item and as a plain skill. The lookups must still
    // fail because the quest and the buff each accept only their own sort of definition.
    const std::string stoneHash = std::to_string(GetStableHashCode("Stone"));
    const std::string strikeHash = std::to_string(GetStableHashCode("Strike"));
    struct Case {
        const char* what;
        std::function<void()> lookUp;
        std::string expectedStart;
    };
    // Beside data() itself, the cases go through members that need the definition on the way, such
    // as IncreaseAmount, which has to know the item's maxStack. The lambdas hold references to the
    // records above, so those must outlive the table.
    const Case cases[] = {
        {"item", [&] { item.data(); }, "There is no ScriptableItem with hash=12345"},
        {"item name", [&] { item.name(); }, "There is no ScriptableItem with hash=12345"},
        {"item tooltip", [&] { item.ToolTip(); }, "There is no ScriptableItem with hash=12345"},
        {"slot amount", [&] { ItemSlot(item, 1).IncreaseAmount(1); }, "There is no ScriptableItem with hash=12345"},
        {"skill", [&] { skill.data(); }, "There is no ScriptableSkill with hash=-77"},
        {"skill mana", [&] { skill.manaCosts(); }, "There is no ScriptableSkill with hash=-77"},
        {"quest", [&] { quest.data(); }, "There is no ScriptableQuest with hash=" + stoneHash},
        {"quest reward", [&] { quest.rewardGold(); }, "There is no ScriptableQuest with hash=" + stoneHash},
        {"buff", [&] { buff.data(); }, "There is no ScriptableSkill with hash=9"},
        {"buff time", [&] { buff.buffTime(); }, "There is no ScriptableSkill with hash=9"},
        {"plain skill as buff", [&] { notABuff.data(); }, "There is no ScriptableSkill with hash=" + strikeHash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = ErrorOf(c.lookUp);
        EXPECT_EQ(text.rfind(c.expectedStart, 0), 0u) << text;
        // The hash is followed by advice, not by more digits.
        EXPECT_EQ(text.substr(c.expectedStart.size(), 2), ". ") << text;
    }
}

TEST_F(MissingDefinitionTest, AdviceSaysWhereTheDefinitionsBelong) {
    Item item;
    item.hash = 1;
    // The hash is arbitrary; the item family itself loaded well, so this is the advice for a
    // definition that is simply absent.
    std::string text = ErrorOf([&] { item.data(); });
    EXPECT_NE(text.find("all ScriptableItem definitions are in the content folder"), std::string::npos) << text;
}

// Replaces the content from SetUp with one in which Stone has a bad maxStack. The hash is right
// and the file is present, yet the lookup fails because the whole item family was rejected.
TEST_F(MissingDefinitionTest, RecordsOfAFamilyThatFailedToLoadFailTooAndSaySo) {
    UseContent({
        {"items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": "ten"})"},
        {"skills/Strike.json", R"({"kind": "TestSkill"})"},
    });
    // Has to exist before the first lookup. The family is loaded on demand, so the error is logged
    // during stone.data() and not during UseContent.
    log::LogCapture capture;
    Item stone;
    stone.hash = GetStableHashCode("Stone");
    std::string text = ErrorOf([&] { stone.data(); });
    EXPECT_EQ(text.rfind("There is no ScriptableItem with hash=" + std::to_string(stone.hash) + ". ", 0), 0u) << text;
    // The definition is in the folder: the advice points at the errors instead.
    EXPECT_NE(text.find("did not load"), std::string::npos) << text;
    EXPECT_NE(text.find("drossmoor content check"), std::string::npos) << text;
    // The exception names only the hash, so the log is where the file and field at fault can be
    // found.
    EXPECT_TRUE(capture.Contains("items/Stone.json: field \"maxStack\": expected an integer"));
    // Other families are unaffected.
    EXPECT_EQ(Skill(*ScriptableSkill::dict()->FindByName("Strike"), 0).name(), "Strike");
}

}  // namespace
}  // namespace dm
