// What players read instead of identifiers: the readable form of a name, and a definition's own
// "displayName", which its tooltip shows in place of the identifier.
#include <gtest/gtest.h>

#include "content/display_name.h"
#include "content/scriptable_item.h"
#include "content_test_kinds.h"

namespace dm {
namespace {

TEST(ReadableName, IdentifiersAreSplitIntoWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"SmallHealthPotion", "Small Health Potion"},
        {"PlainsWolf", "Plains Wolf"},
        {"WarriorAttack", "Warrior Attack"},
        {"Level10Sword", "Level 10 Sword"},
        {"HPPotion", "HP Potion"},
        {"Arrow2nd", "Arrow 2nd"},
        {"Wolf", "Wolf"},
        {"(Warrior)Attack", "Attack"},
        {"(Archer)PiercingShot", "Piercing Shot"},
        {"Iron_Ore", "Iron Ore"},
        {"Wolf Whistle", "Wolf Whistle"},  // already spaced: left as it is
        {"", ""},
    };
    for (const auto& [id, readable] : cases) EXPECT_EQ(ReadableName(id), readable) << id;
}

class DisplayNameTest : public test::ContentTest {};

TEST_F(DisplayNameTest, ADefinitionsDisplayNameReplacesTheReadableIdentifierInItsTooltip) {
    UseContent({
        {"items/SmallHealthPotion.json", R"({"kind": "ScriptableItem", "toolTip": "<b>{NAME}</b>"})"},
        {"items/OddStone.json", R"({"kind": "ScriptableItem", "displayName": "Stone of Marrowford",
            "toolTip": "<b>{NAME}</b>"})"},
    });
    const ScriptableItem* potion = ScriptableItem::dict()->FindByName("SmallHealthPotion");
    const ScriptableItem* stone = ScriptableItem::dict()->FindByName("OddStone");
    ASSERT_TRUE(potion && stone);
    EXPECT_EQ(potion->ToolTip(), "<b>Small Health Potion</b>");
    EXPECT_EQ(stone->DisplayName(), "Stone of Marrowford");
    EXPECT_EQ(stone->ToolTip(), "<b>Stone of Marrowford</b>");
    EXPECT_EQ(stone->Name(), "OddStone") << "the identifier stays what hashes and files use";
}

}  // namespace
}  // namespace dm
