// The trash slot: what may be destroyed into it, that a second item replaces the first for good, and
// the exchange rules when the trash is dropped back onto the bag.
#include <gtest/gtest.h>

#include "items_fixture.h"

namespace dm {
namespace {

using namespace test;

// Each test arranges bag slots and the trash directly, issues one of the two swap commands, and
// reads both sides back. The two commands are not mirror images: bag to trash overwrites what the
// trash held, while trash to bag is a true exchange that needs an empty or destroyable bag slot.
// Tests about refusals call Hush after the setup and Silent after the command, so only the command
// itself is judged.
class TrashTest : public ItemsTest {};

TEST_F(TrashTest, DestroyingMovesTheWholeSlotIntoTheTrash) {
    Player& p = SpawnPlayer();
    // Values beyond the item and amount are filled in, so that a move losing them can show in the
    // comparison with the original slot.
    ItemSlot upgraded(Item(ItemNamed("Sword")), 1, 3, 1, std::vector<int32_t>{2});
    p.inventory.Set(1, upgraded);
    p.CmdSwapInventoryTrash(1);
    EXPECT_EQ(p.trash.get(), upgraded);
    EXPECT_EQ(p.inventory[1].amount, 0);
}

TEST_F(TrashTest, ASecondItemLosesTheFirstForGood) {
    Player& p = SpawnPlayer();
    Fill(p, {{"Herb", 7}, {"Pebble", 3}});
    p.CmdSwapInventoryTrash(0);
    p.CmdSwapInventoryTrash(1);
    EXPECT_EQ(p.trash.get(), SlotOf("Pebble", 3));
    // The 7 herbs are in neither place: the second command did not hand them back to the bag in
    // exchange for the pebbles.
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Herb"))), 0);
    EXPECT_EQ(p.InventorySlotsFree(), p.inventory.Count());
}

TEST_F(TrashTest, WhatCannotBeDestroyedStays) {
    Player& p = SpawnPlayer();
    TestCreature& pet = SpawnCreature({3, 0, 0});
    Item whistle(ItemNamed("Herb"));  // destroyable, but its creature is out
    whistle.summoned = pet.id();
    Fill(p, {{"Relic", 1}});
    p.inventory.Set(1, ItemSlot(whistle, 1));
    // The hash is written by hand instead of taken from a definition, yet with an amount of 1 the
    // slot still counts as occupied.
    Item stale;
    stale.hash = 31337;
    p.inventory.Set(2, ItemSlot(stale, 1));
    // The trash starts filled, so a command that wrongly went through would show as an overwritten
    // pebble.
    p.trash = SlotOf("Pebble", 1);
    Hush(p);
    for (int32_t i : {0, 1, 2}) p.CmdSwapInventoryTrash(i);
    EXPECT_TRUE(Silent(p));
    EXPECT_EQ(p.trash.get(), SlotOf("Pebble", 1));
    EXPECT_EQ(Amounts(p)[0] + Amounts(p)[1] + Amounts(p)[2], 3);
}

TEST_F(TrashTest, AnItemWhoseCreatureIsGoneMayGo) {
    Player& p = SpawnPlayer();
    TestCreature& pet = SpawnCreature({3, 0, 0});
    Item whistle(ItemNamed("Herb"));
    whistle.summoned = pet.id();
    p.inventory.Set(0, ItemSlot(whistle, 1));
    // The item keeps the id of the destroyed creature, so this passes only if the rule looks for
    // an existing creature and not merely for an id that is set.
    h.objects.Destroy(pet.id());
    h.Step();
    p.CmdSwapInventoryTrash(0);
    EXPECT_EQ(p.trash.get().amount, 1);
    EXPECT_EQ(p.inventory[0].amount, 0);
}

struct BackCase {
    const char* name;
    const char* inBag;  // "" for an empty slot
    bool exchanged;
};

class TrashBackTest : public TrashTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(TrashBackTest, ExchangesOnlyWithAnEmptyOrDestroyableSlot) {
    const BackCase& c = GetParam();
    Player& p = SpawnPlayer();
    ItemSlot bag = std::string(c.inBag).empty() ? ItemSlot{} : SlotOf(c.inBag, 1);
    p.inventory.Set(2, bag);
    p.trash = SlotOf("Herb", 4);
    p.CmdSwapTrashInventory(2);
    // In an exchange the trash receives the slot's former content, so dropping onto an empty slot
    // leaves the trash empty.
    if (c.exchanged) {
        EXPECT_EQ(p.inventory[2], SlotOf("Herb", 4));
        EXPECT_EQ(p.trash.get(), bag);
    } else {
        EXPECT_EQ(p.inventory[2], bag);
        EXPECT_EQ(p.trash.get(), SlotOf("Herb", 4));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrashBackTest,
                         ::testing::Values(BackCase{"OntoAnEmptySlotRecovers", "", true},
                                           BackCase{"OntoADestroyableItemExchanges", "Pebble", true},
                                           BackCase{"OntoANonDestroyableItemNothing", "Relic", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrashTest, AnEmptyTrashOntoAnEmptySlotSendsNothing) {
    Player& p = SpawnPlayer();
    Hush(p);
    p.CmdSwapTrashInventory(0);
    EXPECT_TRUE(Silent(p));
}

TEST_F(TrashTest, AnEmptyTrashTakesADestroyableItemInExchange) {
    Player& p = SpawnPlayer();
    Fill(p, {{"Pebble", 5}});
    // The roles are reversed here: nothing comes back, and the 5 pebbles go into the trash, so
    // this command can destroy as well.
    p.CmdSwapTrashInventory(0);
    EXPECT_EQ(p.trash.get(), SlotOf("Pebble", 5));
    EXPECT_EQ(p.inventory[0].amount, 0);
}

}  // namespace
}  // namespace dm
