// Equipping, unequipping and exchanging: category prefixes and the slot that takes nothing, the living
// player in any state, the level and cooldown limits, and use into the lowest fitting slot.
#include <gtest/gtest.h>

#include "items_fixture.h"
#include "world/items/equipment_item.h"

namespace dm {
namespace {

using namespace test;

class EquipTest : public ItemsTest {
protected:
    Player& WithSlots(std::vector<EquipmentInfo> slots, int32_t bagSize = 4) {
        // The slots are handed over through the callback rather than assigned to the returned
        // player, making them part of the spawning. The callback moves them out of the parameter,
        // so it has them to give only once.
        return SpawnPlayer({}, bagSize, [&](Player& p) { p.equipmentInfo = std::move(slots); });
    }
    static const EquipmentItem& Equipment(const std::string& name) {
        // Throws std::bad_cast if the named item is no equipment, so a wrong fixture name stops
        // the test here.
        return dynamic_cast<const EquipmentItem&>(ItemNamed(name));
    }
};

struct CategoryCase {
    const char* name;
    const char* item;
    // The text the slot asks for; the item's own category comes from its definition.
    const char* required;
    bool accepted;
};

class CategoryTest : public EquipTest, public ::testing::WithParamInterface<CategoryCase> {};

// The slot's text must be the beginning of the item's category, not the other way round, and case
// matters: Weapon accepts a bow of category WeaponBow, WeaponBowLong does not, and head refuses a
// helmet. The command has to agree with CanEquip, and a refusal leaves both slots as they were.
TEST_P(CategoryTest, TheSlotsCategoryMustBeginTheItems) {
    const CategoryCase& c = GetParam();
    Player& p = WithSlots({{c.required, "", std::nullopt}});
    p.inventory.Set(0, SlotOf(c.item, 1));
    EXPECT_EQ(Equipment(c.item).CanEquip(p, 0, 0), c.accepted);
    p.CmdSwapInventoryEquip(0, 0);
    EXPECT_EQ(Names(p.equipment)[0], c.accepted ? c.item : "");
    EXPECT_EQ(Names(p.inventory)[0], c.accepted ? "" : c.item);
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryTest,
                         ::testing::Values(CategoryCase{"WeaponTakesWeaponBow", "Bow", "Weapon", true},
                                           CategoryCase{"TheWholeCategoryFits", "Bow", "WeaponBow", true},
                                           CategoryCase{"HeadRefusesAWeapon", "Bow", "Head", false},
                                           CategoryCase{"AnEmptyCategoryTakesNothing", "Bow", "", false},
                                           CategoryCase{"ALongerCategoryIsNoPrefix", "Bow", "WeaponBowLong", false},
                                           CategoryCase{"LettersCount", "Helmet", "head", false},
                                           CategoryCase{"RingTakesRingSilver", "Ring", "Ring", true},
                                           CategoryCase{"AmmunitionIsEquipment", "Arrow", "Ammo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipTest, ExchangeCarriesUpgradeDataBothWays) {
    Player& p = SpawnPlayer();
    ItemSlot bow(Item(ItemNamed("Bow")), 1, 2, 3, std::vector<int32_t>{1, 1});
    ItemSlot sword(Item(ItemNamed("Sword")), 1, 5, 0, std::vector<int32_t>{});
    p.inventory.Set(2, bow);
    p.equipment.Set(0, sword);
    // The first index is the bag slot and the second the equipment slot. Whole slots change
    // places, so holes, upgrade and list travel with each item.
    p.CmdSwapInventoryEquip(2, 0);
    EXPECT_EQ(p.equipment[0], bow);
    EXPECT_EQ(p.inventory[2], sword);
}

TEST_F(EquipTest, UnequippingNeedsAnEmptySlotOrAnItemThatFits) {
    Player& p = SpawnPlayer();
    p.equipment.Set(1, SlotOf("Helmet", 1));
    p.inventory.Set(0, SlotOf("Herb", 3));
    p.CmdSwapInventoryEquip(0, 1);  // a herb is no helmet
    EXPECT_EQ(Names(p.equipment)[1], "Helmet");
    // The same command also takes equipment off: with nothing in the bag slot there is no item
    // that would have to fit, and the helmet simply moves there.
    p.CmdSwapInventoryEquip(1, 1);
    EXPECT_EQ(Names(p.equipment)[1], "");
    EXPECT_EQ(Names(p.inventory)[1], "Helmet");
}

struct AliveCase {
    std::string state;
    int32_t health;
    bool swaps;
};

class EquipWhileTest : public EquipTest, public ::testing::WithParamInterface<AliveCase> {};

// Only the health decides. CASTING with 1 health may swap, while IDLE with 0 may not, although its
// state alone would allow it.
TEST_P(EquipWhileTest, AnyStateWhileAlive) {
    const AliveCase& c = GetParam();
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("Sword", 1));
    p.equipment.Set(1, SlotOf("Helmet", 1));
    p._state = c.state;
    // Nothing has been put on offer, so the lock alone must not hold up any slot.
    p.tradeStatus = TradeStatus::Locked;
    // State and health are written straight to the fields and no step follows, so even a
    // combination such as IDLE with no health stays in place for the commands.
    p._health.Assign(c.health);
    p.CmdSwapInventoryEquip(0, 0);  // equip
    p.CmdSwapInventoryEquip(1, 1);  // unequip
    EXPECT_EQ(Names(p.equipment)[0], c.swaps ? "Sword" : "");
    EXPECT_EQ(Names(p.equipment)[1], c.swaps ? "" : "Helmet");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquipWhileTest,
    ::testing::Values(AliveCase{states::kIdle, 1000, true}, AliveCase{states::kStunned, 1000, true},
                      AliveCase{states::kTrading, 1000, true}, AliveCase{states::kCrafting, 1000, true},
                      AliveCase{states::kCasting, 1, true}, AliveCase{states::kDead, 0, false},
                      AliveCase{states::kIdle, 0, false}),
    [](const auto& info) { return std::string(info.param.state) + "_" + std::to_string(info.param.health); });

TEST_F(EquipTest, ASlotOfALockedTradeOfferStaysAsOffered) {
    Player& p = SpawnPlayer();
    Fill(p, {{"Sword", 1}, {"Helmet", 1}});
    p._state = states::kTrading;
    ASSERT_GT(p.tradeOfferItems.Count(), 0);
    p.tradeOfferItems.Set(0, 0);  // offer slot 0 holds inventory slot 0
    p.tradeStatus = TradeStatus::Locked;
    p.CmdSwapInventoryEquip(0, 0);
    p.CmdSwapInventoryEquip(1, 1);  // not on offer
    EXPECT_EQ(Names(p.inventory)[0], "Sword");
    EXPECT_EQ(Names(p.equipment)[1], "Helmet");
    p.tradeStatus = TradeStatus::Free;  // an open offer may still change
    p.CmdSwapInventoryEquip(0, 0);
    EXPECT_EQ(Names(p.equipment)[0], "Sword");
}

TEST_F(EquipTest, TheLevelLimitHoldsForDraggingAndUsing) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("HeavySword", 1));
    p.CmdSwapInventoryEquip(0, 0);
    p.CmdUseInventoryItem(0);
    EXPECT_EQ(Names(p.equipment)[0], "");
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 0u);
    p.level = 11;
    p.CmdUseInventoryItem(0);
    EXPECT_EQ(Names(p.equipment)[0], "HeavySword");
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 1u);
}

TEST_F(EquipTest, UseFillsTheLowestFittingSlotEvenWhenAHigherOneIsEmpty) {
    Player& p = WithSlots(RingSlots());
    // The two rings differ only in their upgrade, 1 against 2, which shows afterwards which one is
    // where.
    ItemSlot worn(Item(ItemNamed("Ring")), 1, 0, 1);
    ItemSlot carried(Item(ItemNamed("Ring")), 1, 0, 2);
    p.equipment.Set(1, worn);
    p.inventory.Set(3, carried);
    // Slot 1 is chosen although it is occupied and slot 2 is empty. Use therefore exchanges the
    // rings, and the worn one ends up in bag slot 3, where the other came from.
    EXPECT_EQ(Equipment("Ring").FindEquipableSlotFor(p, 3), 1);
    p.CmdUseInventoryItem(3);
    EXPECT_EQ(p.equipment[1], carried);
    EXPECT_EQ(p.equipment[2].amount, 0);
    EXPECT_EQ(p.inventory[3], worn);
}

TEST_F(EquipTest, AnItemNoSlotTakesCannotBeUsed) {
    Player& p = WithSlots(RingSlots());
    p.inventory.Set(0, SlotOf("Helmet", 1));
    // With -1 there is no slot to go to, so the use below has to end without sending anything.
    EXPECT_EQ(Equipment("Helmet").FindEquipableSlotFor(p, 0), -1);
    Hush(p);
    p.CmdUseInventoryItem(0);
    EXPECT_TRUE(Silent(p));
}

TEST_F(EquipTest, AmmunitionGoesIntoItsSlotWhole) {
    Player& p = WithSlots(RingSlots());
    p.inventory.Set(0, SlotOf("Arrow", 37));
    p.CmdUseInventoryItem(0);
    // Use exchanges whole slots, so all 37 arrows move at once and the bag slot is left with none.
    EXPECT_EQ(p.equipment[3], SlotOf("Arrow", 37));
    EXPECT_EQ(p.inventory[0].amount, 0);
}

TEST_F(EquipTest, AnItemWithACooldownIsWornThenWaits) {
    Player& p = SpawnPlayer();
    // Two Blessings told apart by their upgrade.
    p.inventory.Set(0, ItemSlot(Item(ItemNamed("Blessing")), 1, 0, 1));
    p.inventory.Set(1, ItemSlot(Item(ItemNamed("Blessing")), 1, 0, 2));
    p.inventory.Set(2, SlotOf("HealthPotion", 1));
    p.CmdUseInventoryItem(0);
    EXPECT_EQ(p.equipment[1].upgrade, 1);
    // The cooldown is kept as a buff on the player, so other items that name the same buff are
    // blocked as well.
    EXPECT_NE(p.GetBuffIndexByName("PotionCooldown"), -1);
    // The cooldown it started closes every slot to the other Blessing and shuts out the potion that
    // names the same buff.
    p.CmdSwapInventoryEquip(1, 1);
    p.CmdUseInventoryItem(1);
    p.CmdUseInventoryItem(2);
    EXPECT_EQ(p.equipment[1].upgrade, 1);
    EXPECT_EQ(p.inventory[1].upgrade, 2);
    EXPECT_EQ(p.inventory[2].amount, 1);
    // The wait outlasts the cooldown. The swap refused before now succeeds: upgrade 2 is worn and
    // upgrade 1 returns to bag slot 1.
    h.StepFor(10.1);
    p.CmdSwapInventoryEquip(1, 1);
    EXPECT_EQ(p.equipment[1].upgrade, 2);
    EXPECT_EQ(p.inventory[1].upgrade, 1);
}

}  // namespace
}  // namespace dm
