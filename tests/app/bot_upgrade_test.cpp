// What a bot with --upgrade picks from its bag with the shipped content: an enchantable item with a free
// socket, a rune it takes and the first gem of each type; nothing without a rune, at the maximum, or
// with only the extraction rune (which would undo an upgrade).
#include <gtest/gtest.h>

#include "app/bot_upgrade.h"
#include "app/commands.h"
#include "content/content.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"  // SourceDir

namespace dm {
namespace {

struct SelectionCase {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> bag;  // item and holes; the sword holds `runes` runes
    int32_t runes;
    std::optional<std::vector<int32_t>> expected;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class BotUpgradeTest : public ::testing::TestWithParam<SelectionCase> {
protected:
    static void SetUpTestSuite() { app::RegisterAllKinds(); }
    BotUpgradeTest() : h(Content::FromFolder(test::SourceDir() / "data")) {}
    test::ServerHarness h;
};

TEST_P(BotUpgradeTest, PicksAnAttemptTheIngredientCheckPasses) {
    const SelectionCase& c = GetParam();
    Player me;
    for (const auto& [name, holes] : c.bag) {
        ItemSlot slot(Item(*ScriptableItem::dict()->FindByName(name)), 1, holes);
        if (std::string(name) == "IronSword") {
            slot.upgrade = c.runes;
            slot.upgradeIND = std::vector<int32_t>(7, 2);
        }
        me.inventory.Add(slot);
    }
    EXPECT_EQ(app::BotUpgrade::Selection(me), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotUpgradeTest,
    ::testing::Values(
        SelectionCase{"RuneAndGems", {{"Ruby", 0}, {"IronSword", 3}, {"Amethyst", 0}, {"RuneOfDamage", 0}, {"Amethyst", 0}}, 1,
                      std::vector<int32_t>{1, 3, 2, -1, -1, 0}},
        SelectionCase{"NoRune", {{"IronSword", 3}, {"Amethyst", 0}}, 0, std::nullopt},
        SelectionCase{"AtTheMaximum", {{"IronSword", 2}, {"RuneOfDefense", 0}}, 2, std::nullopt},
        SelectionCase{"OnlyTheExtractionRune", {{"IronSword", 3}, {"RuneOfExtraction", 0}}, 1, std::nullopt},
        SelectionCase{"NothingToUpgrade", {{"HealthPotion", 0}, {"RuneOfDamage", 0}}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
