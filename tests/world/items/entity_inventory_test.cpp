// Entity's inventory operations: the fill-then-open rule of adding, the refused add that changes nothing,
// removing in index order, and the counts and look-ups.
#include <gtest/gtest.h>

#include <limits>

#include "items_fixture.h"

namespace dm {
namespace {

using namespace test;
using Slots = std::vector<std::pair<std::string, int32_t>>;

class InventoryTest : public ItemsTest {
protected:
    // The bag gets exactly as many slots as are listed, so a case's room can be counted from its
    // own data without hidden spare slots.
    Player& BagOf(const Slots& slots) {
        Player& p = SpawnPlayer({}, static_cast<int32_t>(slots.size()));
        Fill(p, slots);
        return p;
    }
};

// ---- adding ----

struct AddCase {
    const char* name;
    Slots bag;
    const char* item;
    int32_t amount;
    // The expected answer of both the question and the add itself.
    bool added;
    std::vector<int32_t> amounts;  // afterwards, slot by slot
};

class InventoryAddTest : public InventoryTest, public ::testing::WithParamInterface<AddCase> {};

// An add is all or nothing. Beside a stack of 8, two empty slots leave room for 2 + 10 + 10 = 22:
// adding 15 gives 10, 10 and 3, while 25 is refused and leaves 8. A stack of 12, above the limit,
// counts as no room rather than as -2. Zero and negative amounts are refused as well.
TEST_P(InventoryAddTest, FillsStacksThenOpensSlots) {
    const AddCase& c = GetParam();
    Player& p = BagOf(c.bag);
    Item item(ItemNamed(c.item));
    // Asked before the add, so a question that changed the bag would show up in the final amounts.
    EXPECT_EQ(p.InventoryCanAdd(item, c.amount), c.added);
    EXPECT_EQ(p.InventoryAdd(item, c.amount), c.added);
    EXPECT_EQ(Amounts(p), c.amounts);
}

// Pebbles stack to 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryAddTest,
    ::testing::Values(
        AddCase{"TheStackOfEightIsFilledFirst", {{"Pebble", 8}, {"", 0}, {"", 0}}, "Pebble", 15, true, {10, 10, 3}},
        AddCase{"TwentyFiveDoNotFitBesideEight", {{"Pebble", 8}, {"", 0}, {"", 0}}, "Pebble", 25, false, {8, 0, 0}},
        AddCase{"ExactlyTheRoomFits", {{"Pebble", 8}, {"", 0}, {"", 0}}, "Pebble", 22, true, {10, 10, 10}},
        AddCase{"OneEmptySlotIsTooLittle", {{"Pebble", 8}, {"", 0}}, "Pebble", 15, false, {8, 0}},
        AddCase{"EveryStackBeforeAnyEmptySlot",
                {{"", 0}, {"Pebble", 9}, {"Herb", 5}, {"Pebble", 4}},
                "Pebble",
                9,
                true,
                {2, 10, 5, 10}},
        AddCase{"StacksFillInIndexOrder", {{"Pebble", 4}, {"Pebble", 4}}, "Pebble", 7, true, {10, 5}},
        AddCase{"NewStacksInIndexOrder", {{"", 0}, {"Herb", 1}, {"", 0}}, "Pebble", 15, true, {10, 1, 5}},
        AddCase{"OtherItemsGiveNoRoom", {{"Herb", 1}, {"Relic", 1}}, "Pebble", 1, false, {1, 1}},
        AddCase{"AStackAboveItsLimitHasNoRoom", {{"Pebble", 12}, {"", 0}}, "Pebble", 11, false, {12, 0}},
        AddCase{"ANoBagTakesNothing", {}, "Pebble", 1, false, {}},
        AddCase{"NothingIsNoAdd", {{"Pebble", 3}}, "Pebble", 0, false, {3}},
        AddCase{"ANegativeAmountTakesNothingAway", {{"Pebble", 3}}, "Pebble", -2, false, {3}},
        AddCase{"TheLargestAmountFitsNowhere", {{"", 0}}, "Pebble", std::numeric_limits<int32_t>::max(), false, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryTest, ARefusedAddSendsNothing) {
    Player& p = BagOf({{"Pebble", 8}, {"", 0}});
    // Called after the bag is filled, so that the silence checked below concerns the refused add
    // alone.
    Hush(p);
    EXPECT_FALSE(p.InventoryAdd(Item(ItemNamed("Pebble")), 15));
    EXPECT_TRUE(Silent(p));
}

TEST_F(InventoryTest, UpgradeDataGoesOnlyToNewStacks) {
    Player& p = BagOf({{"Pebble", 8}, {"", 0}});
    // Of the 5 pebbles, 2 complete the stack of 8, which keeps its own upgrade data. The other 3
    // open a new stack, and only that one receives the 3 holes, the upgrade of 2 and the list.
    ASSERT_TRUE(p.InventoryAdd(Item(ItemNamed("Pebble")), 5, 3, 2, std::vector<int32_t>{1, 2}));
    EXPECT_EQ(p.inventory[0].amount, 10);
    EXPECT_EQ(p.inventory[0].upgradeHoles, 0);
    // The old stack's list stays absent, which is not the same as an empty list.
    EXPECT_FALSE(p.inventory[0].upgradeIND.has_value());
    EXPECT_EQ(p.inventory[1].amount, 3);
    EXPECT_EQ(p.inventory[1].upgradeHoles, 3);
    EXPECT_EQ(p.inventory[1].upgrade, 2);
    EXPECT_EQ(p.inventory[1].upgradeIND, (std::vector<int32_t>{1, 2}));
}

TEST_F(InventoryTest, ACreatureStateMakesADifferentItem) {
    Player& p = BagOf({{"Pebble", 3}, {"", 0}});
    Item other(ItemNamed("Pebble"));
    // The definition is the same, but this value makes the items unequal. The 4 go to the empty
    // slot although the first stack has room for 7 more.
    other.summonedLevel = 2;
    ASSERT_TRUE(p.InventoryAdd(other, 4));
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(p.inventory[1].item, other);
}

TEST_F(InventoryTest, AnItemWithoutDefinitionFitsNowhere) {
    Player& p = BagOf({{"", 0}});
    Item stale;
    // No definition belongs to this hash, so even an empty slot is no room for it, and both calls
    // answer false.
    stale.hash = 424242;
    EXPECT_FALSE(p.InventoryCanAdd(stale, 1));
    EXPECT_FALSE(p.InventoryAdd(stale, 1));
    EXPECT_EQ(p.inventory[0].amount, 0);
}

// ---- removing ----

struct RemoveCase {
    const char* name;
    int32_t amount;
    // False does not mean that nothing was taken; see the case that asks for more than there is.
    bool removed;
    std::vector<int32_t> amounts;
};

class InventoryRemoveTest : public InventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

// Taking 5 uses up the first stack of 3 and then 2 from the last, passing over the herbs. Unlike
// an add, a removal is not all or nothing: asking for 9 of 7 returns false but still empties both
// stacks, so a caller that needs all or none must count first. Zero succeeds without a change, and
// a negative amount is refused without one.
TEST_P(InventoryRemoveTest, TakesFromTheItemsStacksInIndexOrder) {
    const RemoveCase& c = GetParam();
    Player& p = BagOf({{"Pebble", 3}, {"Herb", 5}, {"Pebble", 4}});
    EXPECT_EQ(p.InventoryRemove(Item(ItemNamed("Pebble")), c.amount), c.removed);
    EXPECT_EQ(Amounts(p), c.amounts);
}

INSTANTIATE_TEST_SUITE_P(Cases, InventoryRemoveTest,
                         ::testing::Values(RemoveCase{"FromTheFirstStackFirst", 2, true, {1, 5, 4}},
                                           RemoveCase{"AcrossStacks", 5, true, {0, 5, 2}},
                                           RemoveCase{"EverythingThereIs", 7, true, {0, 5, 0}},
                                           RemoveCase{"MoreThanThereIsEmptiesTheStacks", 9, false, {0, 5, 0}},
                                           RemoveCase{"NothingSucceeds", 0, true, {3, 5, 4}},
                                           RemoveCase{"ANegativeAmountIsRefused", -3, false, {3, 5, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- counts and look-ups ----

TEST_F(InventoryTest, CountsAndLookUpsSkipEmptySlots) {
    Player& p = BagOf({{"Herb", 2}, {"Pebble", 4}, {"", 0}, {"Pebble", 6}, {"Herb", 1}});
    // An emptied slot keeps its old item's data; none of it counts.
    ItemSlot emptied = SlotOf("Relic", 1);
    emptied.amount = 0;
    p.inventory.Set(2, emptied);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Pebble"))), 10);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Herb"))), 3);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Relic"))), 0);
    // The emptied slot counts as free by its amount, so 1 free and 4 occupied make up the 5 slots.
    EXPECT_EQ(p.InventorySlotsFree(), 1);
    EXPECT_EQ(p.InventorySlotsOccupied(), 4);
    // Slots 1 and 3 both hold pebbles; the lowest index is returned.
    EXPECT_EQ(p.GetInventoryIndexByName("Pebble"), 1);
    // The only slot that still names the relic has an amount of 0, so it is not found.
    EXPECT_EQ(p.GetInventoryIndexByName("Relic"), -1);
    EXPECT_EQ(p.GetInventoryIndexByName("Nothing"), -1);
}

TEST_F(InventoryTest, EquipmentLookUpByName) {
    Player& p = SpawnPlayer();
    ItemSlot emptied = SlotOf("Helmet", 1);
    // The right name at a lower index but with nothing in it, so the look-up has to move on to
    // slot 1.
    emptied.amount = 0;
    p.equipment.Set(0, emptied);
    p.equipment.Set(1, SlotOf("Helmet", 1));
    Item stale;
    // No definition belongs to this hash. The search for a sword finds no match before this slot
    // and must get past it without failing.
    stale.hash = 99;
    p.equipment.Set(2, ItemSlot(stale, 1));
    EXPECT_EQ(p.GetEquipmentIndexByName("Helmet"), 1);
    EXPECT_EQ(p.GetEquipmentIndexByName("Sword"), -1);
}

}  // namespace
}  // namespace dm
