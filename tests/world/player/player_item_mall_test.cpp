// The item mall's commands: what a purchase needs and what a refusal leaves, coupons at their pace, and
// the multiplier item bought in the mall.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/log.h"
#include "player_fixture.h"

namespace dm {
namespace {

using test::PlayerTest;

// Ayla's mall: category 0 "Charms" offers Charm (50 coins) and Pebble (price 0), category 1 is empty.
// Her bag has three slots.
class ItemMallTest : public PlayerTest {
protected:
    // The lambda runs before Ayla joins the world, so the mall and the bag are in place from her
    // first frame.
    ItemMallTest()
        : ayla(SpawnPlayer("Ayla", {}, [](Player& p) {
              p.itemMallCategories = {
                  {"Charms", {DefinitionRef<ScriptableItem>("Charm"), DefinitionRef<ScriptableItem>("Pebble")}},
                  {"Empty", {}}};
              for (int i = 0; i < 3; ++i) p.inventory.Add(ItemSlot());
          })) {}

    // ItemNamed throws for a name that is not in the fixture's content, so a misspelt item cannot
    // pass as a count of 0.
    int64_t Held(const char* item) const { return ayla.InventoryCount(Item(test::ItemNamed(item))); }

    Player& ayla;
};

// The two flags have defaults, but the rows are positional and more fields follow, so each row has
// to spell both out.
struct UnlockCase {
    const char* name;
    int64_t coins;
    int32_t category;
    int32_t item;
    bool dead = false;
    bool bagFull = false;
    int64_t coinsAfter;
    int64_t charmsAfter;
    // Tells apart refusals that leave the same coins and the same bag.
    const char* logLine;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class UnlockTest : public ItemMallTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, TakesThePriceOnlyForAnItemThatFits) {
    const UnlockCase& c = GetParam();
    ayla.coins = c.coins;
    if (c.dead) ayla.SetHealth(0);
    // A Helmet in each slot leaves no empty slot and no started stack of Charms that a purchase
    // could join.
    if (c.bagFull)
        for (int32_t i = 0; i < ayla.inventory.Count(); ++i)
            ayla.inventory.Set(i, ItemSlot(Item(test::ItemNamed("Helmet")), 1));
    // Created after the setup, so that a matching line comes from the purchase.
    log::LogCapture log;
    ayla.CmdUnlockItem(c.category, c.item);
    EXPECT_EQ(ayla.coins.get(), c.coinsAfter);
    EXPECT_EQ(Held("Charm"), c.charmsAfter);
    // Holds for all rows: a price of 0 makes the Pebble impossible to buy, not free, even with 500
    // coins.
    EXPECT_EQ(Held("Pebble"), 0);
    EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
}

// Valid indexes are 0 and 1 for categories, and 0 and 1 for items in "Charms", so 2 is the first
// past the end. Bad indexes log the same line as a dead player, although Ayla is alive in those
// rows. The row names become test names and so need to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockTest,
    ::testing::Values(
        UnlockCase{"ExactlyThePrice", 50, 0, 0, false, false, 0, 1, "Ayla unlocked Charm"},
        UnlockCase{"MoreThanThePrice", 120, 0, 0, false, false, 70, 1, "Ayla unlocked Charm"},
        UnlockCase{"OneCoinShort", 49, 0, 0, false, false, 49, 0, "Else for price. Coins: 49, price: 50"},
        UnlockCase{"PriceZeroWithCoins", 500, 0, 1, false, false, 500, 0, "Else for price. Coins: 500, price: 0"},
        UnlockCase{"BagFull", 50, 0, 0, false, true, 50, 0, "Could not add. Coins: 50, price: 50"},
        UnlockCase{"Dead", 50, 0, 0, true, false, 50, 0, "Else for HP<0"},
        UnlockCase{"NegativeCategory", 50, -1, 0, false, false, 50, 0, "Else for HP<0"},
        UnlockCase{"CategoryPastTheEnd", 50, 2, 0, false, false, 50, 0, "Else for HP<0"},
        UnlockCase{"EmptyCategory", 50, 1, 0, false, false, 50, 0, "Else for HP<0"},
        UnlockCase{"NegativeItem", 50, 0, -1, false, false, 50, 0, "Else for HP<0"},
        UnlockCase{"ItemPastTheEnd", 50, 0, 2, false, false, 50, 0, "Else for HP<0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemMallTest, ABoughtItemGetsSevenEmptyRuneSlots) {
    ayla.coins = 50;
    ayla.CmdUnlockItem(0, 0);
    ASSERT_EQ(ayla.inventory[0].amount, 1);
    // The length counts as well as the zeros: an empty vector would not compare equal.
    EXPECT_EQ(ayla.inventory[0].upgradeIND, std::vector<int32_t>(kMaxUpgrade, 0));
}

TEST_F(ItemMallTest, BuyingTheMultiplierItemSwitchesTheMultiplierOn) {
    // Charm is the one item in this mall that can be bought, so it has to play the multiplier item
    // here.
    ayla.expMultiplierItem = DefinitionRef<ScriptableItem>("Charm");
    ayla.coins = 50;
    log::LogCapture log;
    ayla.CmdUnlockItem(0, 0);
    EXPECT_EQ(ayla.expMultiplier.get(), 2);
    EXPECT_TRUE(log.Contains("Exp increased"));
}

TEST_F(ItemMallTest, BuyingAnotherItemLeavesTheMultiplierAlone) {
    // The purchase below succeeds, but the item bought is not the one named here, so the
    // multiplier stays at 1.
    ayla.expMultiplierItem = DefinitionRef<ScriptableItem>("Pebble");
    ayla.coins = 50;
    ayla.CmdUnlockItem(0, 0);
    EXPECT_EQ(ayla.expMultiplier.get(), 1);
}

// ---- coupons: one record per couponWaitSeconds, shared with the other risky actions ----

struct CouponCase {
    const char* name;
    double secondsBetween;  // from the first coupon to the second
    bool secondRecorded;
};

void PrintTo(const CouponCase& c, std::ostream* os) { *os << c.name; }

class CouponTest : public ItemMallTest, public ::testing::WithParamInterface<CouponCase> {};

TEST_P(CouponTest, ASecondCouponWithinTheWaitIsIgnored) {
    const CouponCase& c = GetParam();
    log::LogCapture log;
    ayla.CmdEnterCoupon("FIRST-1");
    EXPECT_TRUE(log.Contains("coupon: FIRST-1 => Ayla@"));
    EXPECT_DOUBLE_EQ(ayla.nextRiskyActionTime.get(), h.clock.Now() + ayla.couponWaitSeconds);
    h.clock.Advance(c.secondsBetween);
    ayla.CmdEnterCoupon("SECOND-2");
    // One comparison serves both outcomes: the second record has to be present or absent as the
    // row says.
    EXPECT_EQ(log.Contains("coupon: SECOND-2 => Ayla@"), c.secondRecorded);
}

// The end of the wait is inclusive: a coupon after 2.9 seconds is dropped and one after exactly 3
// is recorded.
INSTANTIATE_TEST_SUITE_P(Cases, CouponTest,
                         ::testing::Values(CouponCase{"AtOnce", 0, false}, CouponCase{"AlmostThreeSeconds", 2.9, false},
                                           CouponCase{"ThreeSeconds", 3, true}, CouponCase{"Later", 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemMallTest, ACouponWaitsForAnotherRiskyAction) {
    // Set by hand as another command would leave it. No coupon has been entered yet, so the
    // refusal can only come from this shared time.
    ayla.nextRiskyActionTime = h.clock.Now() + 2;
    log::LogCapture log;
    ayla.CmdEnterCoupon("EARLY");
    EXPECT_FALSE(log.Contains("coupon: EARLY"));
}

TEST_F(ItemMallTest, ACouponCannotWriteLinesOfItsOwnIntoTheLog) {
    log::LogCapture log;
    ayla.CmdEnterCoupon("A\nProcessed order for: Ayla;999");
    // The newline is logged as a question mark, which keeps the whole coupon on one line, so
    // "Processed order for" cannot begin a line.
    EXPECT_TRUE(log.Contains("coupon: A?Processed order for: Ayla;999 => Ayla@"));
}

}  // namespace
}  // namespace dm
