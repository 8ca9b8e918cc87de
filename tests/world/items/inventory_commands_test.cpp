// The player's bag commands: swap, split and merge with their sums, the states that allow them, and the
// bad indices that change and send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "items_fixture.h"

namespace dm {
namespace {

using namespace test;

// Checks the player's bag commands by calling them directly on a spawned player and comparing the
// slots afterwards. The tests follow one path: fill known slots, run the commands, then read the
// amounts or whole slots back. The suites that run from tables derive from this fixture as well as
// from the parameter interface, so a row holds just the starting amounts, state or command and the
// result. The last test builds its own client world instead, because the commands must do nothing
// there.
class BagCommandTest : public ItemsTest {};

// ---- what each command does ----

TEST_F(BagCommandTest, SwapExchangesWholeSlots) {
    Player& p = SpawnPlayer();
    // Every upgrade value differs from what a plain slot has, so the whole-slot comparison below
    // also fails if a swap carries over just the item and its amount.
    ItemSlot upgraded(Item(ItemNamed("Sword")), 1, 4, 2, std::vector<int32_t>{7, 0});
    p.inventory.Set(0, upgraded);
    p.inventory.Set(3, SlotOf("Herb", 9));
    p.CmdSwapInventoryInventory(0, 3);
    EXPECT_EQ(p.inventory[3], upgraded);
    EXPECT_EQ(p.inventory[0], SlotOf("Herb", 9));
}

// One row of the split table: amounts before and after. In each row the two amounts after add up
// to the two before, for example 7 + 0 = 4 + 3.
struct SplitCase {
    const char* name;
    int32_t source;
    int32_t target;  // 0: empty
    int32_t sourceAfter;
    int32_t targetAfter;
};

class SplitTest : public BagCommandTest, public ::testing::WithParamInterface<SplitCase> {};

// The source is slot 0 and the target slot 1. The target receives half of the source rounded down,
// and the odd unit stays behind.
TEST_P(SplitTest, MovesTheSmallerHalf) {
    const SplitCase& c = GetParam();
    Player& p = SpawnPlayer();
    // The source carries upgrade data of its own, because a plain stack could not show whether the
    // split copies that data to the new slot.
    p.inventory.Set(0, ItemSlot(Item(ItemNamed("Herb")), c.source, 2, 1, std::vector<int32_t>{3}));
    // Without this line slot 1 keeps the empty state it was spawned with. The occupied case uses
    // another item than the source's Herb.
    if (c.target > 0) p.inventory.Set(1, SlotOf("Pebble", c.target));
    p.CmdInventorySplit(0, 1);
    EXPECT_EQ(p.inventory[0].amount, c.sourceAfter);
    EXPECT_EQ(p.inventory[1].amount, c.targetAfter);
    // The copy check runs only when something really moved: a stack of one leaves the target
    // empty, and an occupied target keeps its own Pebbles.
    if (c.target == 0 && c.targetAfter > 0) {
        // A copy of the source: same item, same upgrade data.
        ItemSlot expected = p.inventory[0];
        // The amount is the one thing that may differ between the halves. For a stack of 7 the
        // source now holds 4, so the expected copy is that slot with 3 written over the 4.
        expected.amount = c.targetAfter;
        EXPECT_EQ(p.inventory[1], expected);
    }
}

// Seven gives 7 / 2 = 3 to the target and leaves 4. One gives 1 / 2 = 0, so nothing moves and the
// source must not be emptied. In the last row 8 and 3 stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTest,
                         ::testing::Values(SplitCase{"SevenLeavesFourAndMovesThree", 7, 0, 4, 3},
                                           SplitCase{"FiveLeavesThreeAndMovesTwo", 5, 0, 3, 2},
                                           SplitCase{"TwoBecomeOneAndOne", 2, 0, 1, 1},
                                           SplitCase{"AStackOfOneStays", 1, 0, 1, 0},
                                           SplitCase{"AnOccupiedTargetIsRefused", 8, 3, 8, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the merge table. As with the split, the sum of both amounts is the same before and
// after in each row.
struct MergeCase {
    const char* name;
    const char* sourceItem;
    int32_t source;
    int32_t target;  // the target always holds Herbs (stack 20)
    int32_t sourceAfter;
    int32_t targetAfter;
};

class MergeTest : public BagCommandTest, public ::testing::WithParamInterface<MergeCase> {};

// Merges slot 0 into slot 1. The amount moved is the smaller of what the source holds and the room
// left in the target.
TEST_P(MergeTest, MovesWhatFitsUnderTheStackLimit) {
    const MergeCase& c = GetParam();
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf(c.sourceItem, c.source));
    p.inventory.Set(1, SlotOf("Herb", c.target));
    p.CmdInventoryMerge(0, 1);
    EXPECT_EQ(p.inventory[0].amount, c.sourceAfter);
    EXPECT_EQ(p.inventory[1].amount, c.targetAfter);
}

// A target of 10 has room for 20 - 10 = 10, so 15 leaves 5 behind while 4 fits completely. A full
// target has room for 0. Pebbles would fit by number but are another item, so both slots keep
// their amounts.
INSTANTIATE_TEST_SUITE_P(Cases, MergeTest,
                         ::testing::Values(MergeCase{"FifteenOntoTenLeavesFive", "Herb", 15, 10, 5, 20},
                                           MergeCase{"AllOfASmallStack", "Herb", 4, 10, 0, 14},
                                           MergeCase{"OntoAFullStackNothing", "Herb", 4, 20, 4, 20},
                                           MergeCase{"DifferentItemsStay", "Pebble", 4, 10, 4, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two stacks merge when their items are equal, whatever upgrade data the slots carry. A creature's
// progress is stored in the item itself, so it makes two items of the same name different.
TEST_F(BagCommandTest, MergeIgnoresUpgradeDataButNotTheCreature) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, ItemSlot(Item(ItemNamed("Herb")), 3, 5, 1));
    p.inventory.Set(1, SlotOf("Herb", 2));
    p.CmdInventoryMerge(0, 1);
    // The source has upgrade values and the target has none, yet 3 + 2 = 5 end up in the target.
    EXPECT_EQ(Amounts(p)[0], 0);
    EXPECT_EQ(Amounts(p)[1], 5);

    Item raised(ItemNamed("Herb"));
    // This single field is enough to refuse the second merge: slot 2 keeps its 3 and slot 1 stays
    // at 5, although the stack limit would allow 8.
    raised.summonedExperience = 5;
    p.inventory.Set(2, ItemSlot(raised, 3));
    p.CmdInventoryMerge(2, 1);
    EXPECT_EQ(Amounts(p)[2], 3);
    EXPECT_EQ(Amounts(p)[1], 5);
}

// ---- when they are allowed ----

struct StateCase {
    std::string state;
    TradeStatus trade;
    bool allowed;
};

// Runs the same three commands for each pair of state and trade status, so that the rule is
// checked through the commands as well as through the function that states it.
class InventoryStateTest : public BagCommandTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(InventoryStateTest, DecidesEveryBagCommand) {
    const StateCase& c = GetParam();
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("Herb", 8));
    p.inventory.Set(2, SlotOf("Herb", 1));
    // Written straight into the field, with no frame stepped afterwards, so the state machine
    // cannot change it before the commands run.
    p._state = c.state;
    p.tradeStatus = c.trade;
    EXPECT_EQ(p.InventoryOperationsAllowed(), c.allowed);
    // The order matters: the split fills slot 1, which gives the merge its target, and the swap
    // then moves what the split left in slot 0. If one of the three wrongly ran or was wrongly
    // refused, the amounts would differ from the expected list.
    p.CmdInventorySplit(0, 1);
    p.CmdInventoryMerge(2, 1);
    p.CmdSwapInventoryInventory(0, 3);
    // Allowed: 8 splits into 4 and 4, the single herb joins those 4, and the first slot moves to the end.
    std::vector<int32_t> expected =
        c.allowed ? std::vector<int32_t>{0, 5, 0, 4, 0, 0} : std::vector<int32_t>{8, 0, 1, 0, 0, 0};
    EXPECT_EQ(Amounts(p), expected);
}

// Trading is the one state whose answer depends on the trade status: the bag is closed once the
// offer is locked or accepted. Casting leaves it open.
INSTANTIATE_TEST_SUITE_P(Cases, InventoryStateTest,
                         ::testing::Values(StateCase{states::kIdle, TradeStatus::Free, true},
                                           StateCase{states::kMoving, TradeStatus::Free, true},
                                           StateCase{states::kCasting, TradeStatus::Free, true},
                                           StateCase{states::kTrading, TradeStatus::Free, true},
                                           StateCase{states::kTrading, TradeStatus::Locked, false},
                                           StateCase{states::kTrading, TradeStatus::Accepted, false},
                                           StateCase{states::kStunned, TradeStatus::Free, false},
                                           StateCase{states::kCrafting, TradeStatus::Free, false},
                                           StateCase{states::kDead, TradeStatus::Free, false}),
                         [](const auto& info) {
                             // The state alone would name three rows alike, and the test library
                             // needs unique names, so the number of the trade status is added.
                             return std::string(info.param.state) + "_" +
                                    std::to_string(static_cast<int>(info.param.trade));
                         });

// ---- bad indices ----

struct BadIndexCase {
    const char* name;
    // A closure per row lets commands with one and with two arguments share a single table.
    std::function<void(Player&)> command;
};

class BadIndexTest : public BagCommandTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(BadIndexTest, ChangesAndSendsNothing) {
    Player& p = SpawnPlayer(/*at=*/{}, /*bagSize=*/4);
    // The rows below rely on this layout: two Herb stacks that could merge, an empty slot 2 and a
    // Sword in slot 3. With four slots, index 4 is the first one past the end.
    Fill(p, {{"Herb", 6}, {"Herb", 3}, {"", 0}, {"Sword", 1}});
    p.equipment.Set(0, SlotOf("Sword", 1));
    // The trash holds something, so a command that brings it back would have units to move if its
    // index were accepted.
    p.trash = SlotOf("Pebble", 2);
    auto bagBefore = p.inventory.Items();
    auto worn = p.equipment.Items();
    // Called after the setup, so that the check below judges the command alone.
    Hush(p);
    GetParam().command(p);
    EXPECT_TRUE(Silent(p));
    EXPECT_EQ(p.inventory.Items(), bagBefore);
    EXPECT_EQ(p.equipment.Items(), worn);
    EXPECT_EQ(p.trash.get(), SlotOf("Pebble", 2));
}

// At these two ends of the range, stepping an index one further down or up would overflow.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Some rows use valid indices and are refused for what the slots hold: merging from empty slot 2,
// using or wearing Herbs, or putting the Sword into equipment slot 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadIndexTest,
    ::testing::Values(BadIndexCase{"SwapNegative", [](Player& p) { p.CmdSwapInventoryInventory(-1, 0); }},
                      BadIndexCase{"SwapPastTheEnd", [](Player& p) { p.CmdSwapInventoryInventory(0, 4); }},
                      BadIndexCase{"SwapOntoItself", [](Player& p) { p.CmdSwapInventoryInventory(1, 1); }},
                      BadIndexCase{"SplitLowest", [](Player& p) { p.CmdInventorySplit(kMin, 2); }},
                      BadIndexCase{"SplitPastTheEnd", [](Player& p) { p.CmdInventorySplit(0, kMax); }},
                      BadIndexCase{"SplitOntoItself", [](Player& p) { p.CmdInventorySplit(0, 0); }},
                      BadIndexCase{"MergeNegative", [](Player& p) { p.CmdInventoryMerge(1, -1); }},
                      BadIndexCase{"MergePastTheEnd", [](Player& p) { p.CmdInventoryMerge(4, 0); }},
                      BadIndexCase{"MergeOntoItself", [](Player& p) { p.CmdInventoryMerge(0, 0); }},
                      BadIndexCase{"MergeFromAnEmptySlot", [](Player& p) { p.CmdInventoryMerge(2, 0); }},
                      BadIndexCase{"TrashNegative", [](Player& p) { p.CmdSwapInventoryTrash(-1); }},
                      BadIndexCase{"TrashPastTheEnd", [](Player& p) { p.CmdSwapInventoryTrash(4); }},
                      BadIndexCase{"TrashAnEmptySlot", [](Player& p) { p.CmdSwapInventoryTrash(2); }},
                      BadIndexCase{"TrashBackNegative", [](Player& p) { p.CmdSwapTrashInventory(-7); }},
                      BadIndexCase{"TrashBackPastTheEnd", [](Player& p) { p.CmdSwapTrashInventory(kMax); }},
                      BadIndexCase{"UseNegative", [](Player& p) { p.CmdUseInventoryItem(-1); }},
                      BadIndexCase{"UsePastTheEnd", [](Player& p) { p.CmdUseInventoryItem(4); }},
                      BadIndexCase{"UseAnEmptySlot", [](Player& p) { p.CmdUseInventoryItem(2); }},
                      BadIndexCase{"UseAPlainItem", [](Player& p) { p.CmdUseInventoryItem(0); }},
                      BadIndexCase{"EquipNegativeInventory", [](Player& p) { p.CmdSwapInventoryEquip(-1, 0); }},
                      BadIndexCase{"EquipNegativeSlot", [](Player& p) { p.CmdSwapInventoryEquip(3, -1); }},
                      BadIndexCase{"EquipPastTheSlots", [](Player& p) { p.CmdSwapInventoryEquip(3, 8); }},
                      BadIndexCase{"EquipPastTheBag", [](Player& p) { p.CmdSwapInventoryEquip(4, 0); }},
                      BadIndexCase{"EquipAPlainItem", [](Player& p) { p.CmdSwapInventoryEquip(0, 0); }},
                      BadIndexCase{"EquipIntoTheWrongSlot", [](Player& p) { p.CmdSwapInventoryEquip(3, 1); }},
                      BadIndexCase{"UnequipAnEmptySlotOntoAnEmptySlot",
                                   [](Player& p) { p.CmdSwapInventoryEquip(2, 5); }},
                      BadIndexCase{"LootWithoutTarget", [](Player& p) { p.CmdTakeLootItem(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BagCommandTest, ClientsRunNoCommand) {
    ServerHarness client(ItemTestContent(ItemFixtureFiles()), {false, true});
    Player& p = client.Spawn<Player>({});
    // This player is spawned without the fixture's helper, so the test gives it three empty slots
    // by hand.
    for (int i = 0; i < 3; ++i) p.inventory.Add(ItemSlot{});
    p.inventory.Set(0, SlotOf("Herb", 6));
    // On a server this split alone would leave 3 and 3, so unchanged amounts show that the command
    // stopped before touching the bag.
    p.CmdInventorySplit(0, 1);
    p.CmdSwapInventoryInventory(0, 2);
    p.CmdSwapInventoryTrash(0);
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{6, 0, 0}));
}

}  // namespace
}  // namespace dm
