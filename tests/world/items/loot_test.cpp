// Looting a dead monster's gold and items: every precondition, the full bag that leaves the loot, upgrade
// data kept on looted items, and gold that stops at the largest amount instead of wrapping.
#include <gtest/gtest.h>

#include <limits>

#include "items_fixture.h"

namespace dm {
namespace {

using namespace test;

// Tests call SetUpScene() themselves instead of relying on SetUp(), so that each can choose the
// distance.
class LootTest : public ItemsTest {
protected:
    // A player beside a corpse with 40 gold and a stack of 3 herbs, targeting it.
    void SetUpScene(float distance = 1.0f) {
        player = &SpawnPlayer();
        // The player stands at the origin, so `distance` is measured between centres along x.
        corpse = &SpawnCorpse({distance, 0, 0}, 40, {SlotOf("Herb", 3)});
        player->SetTarget(corpse);
    }
    // Both are owned by the world; these pointers only watch them.
    Player* player = nullptr;
    Monster* corpse = nullptr;
};

// 5 gold plus the corpse's 40 gives 45. The looted slot stays in the corpse's list with amount 0,
// and HasLoot() must not count it.
TEST_F(LootTest, GoldAndItemsMoveToThePlayer) {
    SetUpScene();
    player->SetGold(5);
    player->CmdTakeLootGold();
    player->CmdTakeLootItem(0);
    EXPECT_EQ(player->gold(), 45);
    EXPECT_EQ(corpse->gold(), 0);
    EXPECT_EQ(player->InventoryCount(Item(ItemNamed("Herb"))), 3);
    EXPECT_EQ(corpse->inventory[0].amount, 0);
    EXPECT_FALSE(corpse->HasLoot());
}

TEST_F(LootTest, NoGoldLeavesNoGold) {
    SetUpScene();
    corpse->SetGold(0);
    player->CmdTakeLootGold();
    EXPECT_EQ(player->gold(), 0);
    EXPECT_EQ(corpse->gold(), 0);
}

// Adding 40 to a balance 10 below the limit would overflow by 30. The balance stops at the limit
// and the corpse is emptied all the same, so those 30 are lost.
TEST_F(LootTest, GoldStopsAtTheLargestAmount) {
    SetUpScene();
    player->SetGold(std::numeric_limits<int64_t>::max() - 10);
    player->CmdTakeLootGold();
    EXPECT_EQ(player->gold(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(corpse->gold(), 0);
}

// Herb stacks to 20, so of the 3 looted units one fills slot 0 from 19 to 20 and the other two
// open slot 1. Only the new stack is checked for the 4 holes and the seven upgrade entries.
TEST_F(LootTest, LootedItemsKeepTheirUpgradeDataInANewStack) {
    SetUpScene();
    Fill(*player, {{"Herb", 19}});
    corpse->inventory.Set(0, ItemSlot(Item(ItemNamed("Herb")), 3, 4, 0, std::vector<int32_t>(7, 0)));
    player->CmdTakeLootItem(0);
    EXPECT_EQ(player->inventory[0].amount, 20);  // the stack is topped up first
    EXPECT_EQ(player->inventory[1].amount, 2);
    EXPECT_EQ(player->inventory[1].upgradeHoles, 4);
    EXPECT_EQ(player->inventory[1].upgradeIND, std::vector<int32_t>(7, 0));
}

TEST_F(LootTest, AFullBagLeavesTheLootAsItWas) {
    SetUpScene();
    // Relic stacks to 1, so there is neither an empty slot nor a Herb stack to top up.
    for (int32_t i = 0; i < player->inventory.Count(); ++i) player->inventory.Set(i, SlotOf("Relic", 1));
    Hush(*player);
    // Hush() covers only the player, so the corpse's own change list is cleared separately.
    corpse->inventory.ClearChanges();
    player->CmdTakeLootItem(0);
    EXPECT_TRUE(Silent(*player));
    EXPECT_FALSE(corpse->inventory.HasPendingChanges());
    EXPECT_EQ(corpse->inventory[0], SlotOf("Herb", 3));
}

TEST_F(LootTest, BadLootIndicesTakeNothing) {
    SetUpScene();
    // Gives the corpse a second, empty slot. Index 1 is then in range but holds nothing, while 2
    // is the first index past the end.
    corpse->inventory.Add(ItemSlot{});
    Hush(*player);
    for (int32_t index : {-1, 2, 1, std::numeric_limits<int32_t>::max()}) player->CmdTakeLootItem(index);
    EXPECT_TRUE(Silent(*player));
    EXPECT_EQ(corpse->inventory[0].amount, 3);
}

// Tries a range just under the closest distance, which must refuse, and then exactly that
// distance, which must succeed: the limit itself is within reach. Neither body moves in between,
// so the measured value still holds.
TEST_F(LootTest, TheClosestDistanceDecidesTheReach) {
    SetUpScene(6.0f);
    const float closest = player->ClosestDistance(*corpse);
    ASSERT_LT(closest, 6.0f);  // the bodies' extents count, not the centres
    player->interactionRange = closest - 0.01f;
    player->CmdTakeLootGold();
    EXPECT_EQ(corpse->gold(), 40);
    player->interactionRange = closest;
    player->CmdTakeLootGold();
    EXPECT_EQ(player->gold(), 40);
}

// `arrange` spoils one condition of a scene that would otherwise allow looting. `name` becomes
// part of the test's name, so it must be unique and free of spaces and punctuation.
struct RefusalCase {
    const char* name;
    std::function<void(LootTest&, Player&, Monster&)> arrange;
};

// The using declarations make protected members public, because the `arrange` lambdas are written
// outside the class and could not reach them otherwise.
class LootRefusalTest : public LootTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    using LootTest::h;
    using LootTest::SpawnCreature;
    using LootTest::SpawnPlayer;
};

TEST_P(LootRefusalTest, TakesNothing) {
    SetUpScene();
    GetParam().arrange(*this, *player, *corpse);
    // Comes after the arrangement, since changing the target or spawning others leaves changes of
    // its own that Silent() would report.
    Hush(*player);
    player->CmdTakeLootGold();
    player->CmdTakeLootItem(0);
    EXPECT_TRUE(Silent(*player));
    EXPECT_EQ(corpse->gold(), 40);
    EXPECT_EQ(corpse->inventory[0].amount, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LootRefusalTest,
    ::testing::Values(RefusalCase{"NoTarget", [](LootTest&, Player& p, Monster&) { p.SetTarget(nullptr); }},
                      RefusalCase{"ALivingMonster", [](LootTest&, Player&, Monster& m) { m._health.Assign(1); }},
                      RefusalCase{"TooFar",
                                  [](LootTest&, Player&, Monster& m) {
                                      m.Warp({8, 0, 0});
                                  }},
                      RefusalCase{"ARangeThatIsNoNumber",
                                  [](LootTest&, Player& p, Monster&) {
                                      // Comparisons with NaN are false, so a check that refuses
                                      // when the distance is greater than the range would let this
                                      // through. The range has to be tested so that a false
                                      // comparison refuses.
                                      p.interactionRange = std::numeric_limits<float>::quiet_NaN();
                                  }},
                      RefusalCase{"ADeadPlayer", [](LootTest&, Player& p, Monster&) { p._health.Assign(0); }},
                      RefusalCase{"WhileStunned", [](LootTest&, Player& p, Monster&) { p._state = states::kStunned; }},
                      RefusalCase{"WhileTrading", [](LootTest&, Player& p, Monster&) { p._state = states::kTrading; }},
                      RefusalCase{"WhileDead", [](LootTest&, Player& p, Monster&) { p._state = states::kDead; }},
                      RefusalCase{"AnotherPlayer",
                                  [](LootTest& t, Player& p, Monster&) {
                                      // The cast is valid because these cases run only in
                                      // LootRefusalTest. The other player is put at zero health
                                      // with 40 gold, which leaves not being a monster as the
                                      // reason to refuse.
                                      Player& other = static_cast<LootRefusalTest&>(t).SpawnPlayer(
                                          {1, 0, 1}, 1, [](Player& o) { o.SetName("Bo"); });
                                      other._health.Assign(0);
                                      other.SetGold(40);
                                      p.SetTarget(&other);
                                  }},
                      RefusalCase{"ACreatureThatIsNoMonster",
                                  [](LootTest& t, Player& p, Monster&) {
                                      // Same idea with a plain creature: dead, near and holding
                                      // gold, yet no monster. Gold taken from it would show up as
                                      // a change on the player, even though the corpse's 40 stays
                                      // put.
                                      TestCreature& npc = static_cast<LootRefusalTest&>(t).SpawnCreature({1, 0, 1});
                                      npc.SetHealth(0);
                                      npc.SetGold(40);
                                      p.SetTarget(&npc);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The states are set directly and no frame runs before each command, so the command sees exactly
// that state. Gold is tried while moving and the item while casting.
TEST_F(LootTest, MovingAndCastingPlayersMayLoot) {
    SetUpScene();
    player->_state = states::kMoving;
    player->CmdTakeLootGold();
    player->_state = states::kCasting;
    player->CmdTakeLootItem(0);
    EXPECT_EQ(player->gold(), 40);
    EXPECT_EQ(player->InventoryCount(Item(ItemNamed("Herb"))), 3);
}

}  // namespace
}  // namespace dm
