// Crafting: which slot sets make a recipe, the craft command's refusals, a run from the command to its
// result, the chance, the first loaded recipe winning, what interrupts a run, and the registry's
// duplicate rule.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "trade_fixture.h"

namespace dm {
namespace {

using namespace test;

class CraftingTest : public TradeTest {
protected:
    static const ScriptableRecipe& Recipe(const std::string& name) {
        const auto* recipes = ScriptableRecipe::dict();
        const ScriptableRecipe* recipe = recipes ? recipes->FindByName(name) : nullptr;
        if (!recipe) throw std::runtime_error("fixture recipe missing: " + name);
        return *recipe;
    }
    // Wood 5 in slot 0, Iron 1 in slot 1, in a bag of `bag`.
    Player& Crafter(int32_t bag = 6) {
        Player& p = SpawnNamed("Ada", {0, 0, 0}, bag);
        Fill(p, {{"Wood", 5}, {"Iron", 1}});
        return p;
    }
    static std::vector<int32_t> Indices(std::vector<int32_t> placed) {
        placed.resize(ScriptableRecipe::kRecipeSize, -1);
        return placed;
    }
};

struct MatchCase {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> slots;
    bool matches;
};

class PlanksMatchTest : public CraftingTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(PlanksMatchTest, NeedsExactlyTheIngredientSet) {
    std::vector<ItemSlot> slots;
    for (const auto& [name, amount] : GetParam().slots) slots.push_back(SlotOf(name, amount));
    EXPECT_EQ(Recipe("Planks").CanCraftWith(slots), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanksMatchTest,
                         ::testing::Values(MatchCase{"EnoughOfBoth", {{"Wood", 5}, {"Iron", 1}}, true},
                                           MatchCase{"InAnyOrder", {{"Iron", 3}, {"Wood", 2}}, true},
                                           MatchCase{"AnExtraStack", {{"Wood", 5}, {"Iron", 1}, {"Stone", 3}}, false},
                                           MatchCase{"TooFewInTheStack", {{"Wood", 1}, {"Iron", 1}}, false},
                                           MatchCase{"AMissingIngredient", {{"Wood", 5}}, false},
                                           MatchCase{"Nothing", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CraftingTest, ARecipeWithoutUsedEntriesMakesNothing) {
    ScriptableRecipe empty;
    EXPECT_FALSE(empty.CanCraftWith({}));
    EXPECT_FALSE(empty.CanCraftWith({SlotOf("Wood", 1)}));
}

TEST_F(CraftingTest, ARunTakesItsTimeThenGivesTheResultAndTellsTheOwner) {
    Player& p = Crafter();
    p.CmdCraft(Indices({1, 0}));
    Step();
    EXPECT_EQ(p.state(), "CRAFTING");
    h.StepFor(1.9);
    EXPECT_EQ(p.state(), "CRAFTING");
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Wood"))), 5);
    h.StepFor(0.2);
    EXPECT_EQ(p.state(), "IDLE");
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Wood"))), 3);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Iron"))), 0);
    const int32_t sword = p.GetInventoryIndexByName("Sword");
    ASSERT_NE(sword, -1);
    EXPECT_EQ(p.inventory[sword], ItemSlot(Item(ItemNamed("Sword")), 1, 0, 0, std::vector<int32_t>(7, 0)));
    EXPECT_EQ(calls.Count<&Player::TargetCraftingSuccess>(), 1u);
    EXPECT_EQ(calls.seen.back().on, &p);
    EXPECT_EQ(p.craftingIndices, Indices({}));
}

struct RefusedCraftCase {
    const char* name;
    std::function<void(Player&)> prepare;
    std::vector<int32_t> indices;
};

class RefusedCraftTest : public CraftingTest, public ::testing::WithParamInterface<RefusedCraftCase> {};

TEST_P(RefusedCraftTest, StartsNothing) {
    Player& p = Crafter(3);
    if (GetParam().prepare) GetParam().prepare(p);
    p.CmdCraft(GetParam().indices);
    EXPECT_FALSE(p.craftingRequested);
    Step();
    EXPECT_NE(p.state(), "CRAFTING");
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Wood"))), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCraftTest,
    ::testing::Values(
        RefusedCraftCase{"TheSameIndexTwice", nullptr, {0, 1, 0, -1, -1, -1}},
        RefusedCraftCase{"FewerThanSixEntries", nullptr, {0, 1}},
        RefusedCraftCase{"MoreThanSixEntries", nullptr, {0, 1, -1, -1, -1, -1, -1}},
        RefusedCraftCase{"IndicesOutOfRange", nullptr, {99, -7, 3, 4, 5, 6}},
        RefusedCraftCase{"IngredientsThatMatchNoRecipe", nullptr, {0, -1, -1, -1, -1, -1}},
        RefusedCraftCase{"AFullBag", [](Player& p) { p.inventory.Set(2, SlotOf("Relic", 1)); }, {0, 1, -1, -1, -1, -1}},
        RefusedCraftCase{"WhileDead", [](Player& p) { p.SetHealth(0); }, {0, 1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CraftingTest, ABagFilledDuringTheRunMakesItEndWithoutEffect) {
    Player& p = Crafter(3);
    p.CmdCraft(Indices({0, 1}));
    Step();
    p.inventory.Set(2, SlotOf("Relic", 1));
    h.StepFor(2.1);
    EXPECT_EQ(p.state(), "IDLE");
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Wood"))), 5);
    EXPECT_EQ(calls.Count<&Player::TargetCraftingSuccess>() + calls.Count<&Player::TargetCraftingFailed>(), 0u);
}

struct InterruptCase {
    const char* name;
    std::function<void(Player&)> during;
    const char* stateAfter;
    int64_t woodAfter;
};

class InterruptTest : public CraftingTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, OnlyStunAndDeathInterrupt) {
    Player& p = Crafter();
    p.CmdCraft(Indices({0, 1}));
    Step();
    GetParam().during(p);
    h.StepFor(2.1);
    EXPECT_EQ(p.state(), GetParam().stateAfter);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Wood"))), GetParam().woodAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptTest,
                         ::testing::Values(InterruptCase{"AMoveGoesOn",
                                                         [](Player& p) {
                                                             p.Navigate({5, 0, 0}, 0);
                                                         },
                                                         "IDLE", 3},
                                           InterruptCase{"AStunStops", [](Player& p) { p.stunTimeEnd = p.Now() + 0.5; },
                                                         "IDLE", 5},
                                           InterruptCase{"DeathStops", [](Player& p) { p.SetHealth(0); }, "DEAD", 5},
                                           InterruptCase{"ATradeRequestIsIgnored",
                                                         [](Player& p) {
                                                             p.SetTarget(&p);
                                                             p.CmdTradeRequestSend();
                                                             p.cancelActionRequested = true;
                                                         },
                                                         "IDLE", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CraftingTest, AChanceOfOneHalfFailsAboutHalfTheRunsAndFailuresUseTheStone) {
    Player& p = SpawnNamed("Ada", {0, 0, 0}, 4);
    const int runs = 200;
    int made = 0;
    for (int i = 0; i < runs; ++i) {
        p.inventory.Set(0, SlotOf("Stone", 1));
        p.CmdCraft(Indices({0}));
        h.StepFor(0.2);
        ASSERT_EQ(p.state(), "IDLE");
        EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Stone"))), 0);
        if (p.InventoryCount(Item(ItemNamed("Gem"))) > 0) {
            ++made;
            p.inventory.Set(p.GetInventoryIndexByName("Gem"), ItemSlot());
        }
    }
    EXPECT_EQ(calls.Count<&Player::TargetCraftingSuccess>(), size_t(made));
    EXPECT_EQ(calls.Count<&Player::TargetCraftingFailed>(), size_t(runs - made));
    EXPECT_GT(made, 60);
    EXPECT_LT(made, 140);
}

TEST_F(CraftingTest, OfTwoRecipesWithOneIngredientSetTheFirstLoadedIsUsed) {
    Player& p = SpawnNamed("Ada", {0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // At the end of the bag: the results fill it from the front.
        p.inventory.Set(4, SlotOf("Pebble", 1));
        p.inventory.Set(5, SlotOf("Gem", 1));
        p.CmdCraft(Indices({4, 5}));
        h.StepFor(1.2);
    }
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Charm"))), 3);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Cloak"))), 0);
}

TEST_F(CraftingTest, TwoRecipesOfOneNameLeaveNoRecipeToCraft) {
    std::map<std::string, std::string> files = TradeFixtureFiles();
    files["more/Planks.json"] = files["recipes/Planks.json"];
    SetCurrentContent(ItemTestContent(files));
    log::LogCapture capture;
    EXPECT_EQ(ScriptableRecipe::dict(), nullptr);
    EXPECT_TRUE(capture.Contains("Planks"));
    const size_t firstRequest = capture.Count(spdlog::level::err);
    EXPECT_GT(firstRequest, 0u);
    // Every request tells again, and finds nothing.
    EXPECT_EQ(ScriptableRecipe::Find({SlotOf("Wood", 2), SlotOf("Iron", 1)}), nullptr);
    EXPECT_EQ(capture.Count(spdlog::level::err), 2 * firstRequest);
}

}  // namespace
}  // namespace dm
