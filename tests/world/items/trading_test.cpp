// Trading between two players: the invitation and who may be invited, the exchange with its order,
// gold and upgrade data, the offers that are refused, the free-slot and validity tests, the two accepts,
// the end of a trade by death, and the exchange's save as one unit.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "trade_fixture.h"

namespace dm {
namespace {

using namespace test;

// Drives players through the trade commands on the server and checks their state, bags, gold and
// trade fields. A typical test calls StartTrade, whose closing frame puts both players in
// "TRADING", then makes offers and calls LockAndAccept, where the accept of the first argument
// comes last and runs the exchange inside the call. Items and gold can therefore be checked at
// once, while the return to "IDLE" needs another Step. The parameterized suites keep one body each
// and let a case vary a single condition by a lambda or a number. Tests that replace the save
// callback capture their locals by reference, so they remove it before they end.
class TradingTest : public TradeTest {};

// ---- the invitation ----

TEST_F(TradingTest, DecliningLeavesNobodyTrading) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.SetTarget(&b);
    a.CmdTradeRequestSend();
    // The invitation is kept on the invited player as the inviter's name, and it is there at once,
    // without a frame in between.
    EXPECT_EQ(b.tradeRequestFrom.get(), "Ada");
    b.CmdTradeRequestDecline();
    // Several frames pass so that a state change left pending by the invitation would have time to
    // show up.
    Step(3);
    EXPECT_EQ(b.tradeRequestFrom.get(), "");
    EXPECT_EQ(a.state(), "IDLE");
    EXPECT_EQ(b.state(), "IDLE");
}

TEST_F(TradingTest, AnAcceptedInvitationMakesBothTradeWithEachOther) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    StartTrade(a, b);
    EXPECT_EQ(a.state(), "TRADING");
    EXPECT_EQ(b.state(), "TRADING");
    EXPECT_EQ(a.target(), &b);
    // StartTrade sets only Ada's target, so Bob's target can only have come from his accept.
    EXPECT_EQ(b.target(), &a);
}

struct InviteCase {
    // Becomes the suffix of the googletest name, so it has to be unique within the suite and made
    // of letters and digits, without spaces.
    const char* name;
    // Prepares and returns whom Ada invites.
    std::function<Player*(TradeTest&, Player& ada, Player& bob, Player& cy)> invitee;
};

// TradeTest already is a googletest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class InviteRefusedTest : public TradeTest, public ::testing::WithParamInterface<InviteCase> {};

TEST_P(InviteRefusedTest, NobodyIsInvited) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    Player& c = SpawnNamed("Cy", {0, 0, 1});
    // The case runs before Ada picks her target, so the invitee is already dead, trading or far
    // away when the invitation is sent. It receives the fixture because some cases need its Step
    // or StartTrade.
    Player* invitee = GetParam().invitee(*this, a, b, c);
    a.SetTarget(invitee);
    a.CmdTradeRequestSend();
    // Compares with Ada's name instead of an empty string, because a Bob who trades with Cy may
    // still carry Cy's name here.
    EXPECT_NE(invitee->tradeRequestFrom.get(), "Ada");
    Step(2);
    EXPECT_NE(a.state(), "TRADING");
}

INSTANTIATE_TEST_SUITE_P(Cases, InviteRefusedTest,
                         ::testing::Values(InviteCase{"Yourself",
                                                      [](TradeTest&, Player& a, Player&, Player&) { return &a; }},
                                           InviteCase{"ADeadPlayer",
                                                      [](TradeTest& t, Player&, Player& b, Player&) {
                                                          b.SetHealth(0);
                                                          // Death takes effect in the state machine, so a
                                                          // frame has to pass before Bob counts as "DEAD".
                                                          t.Step();
                                                          return &b;
                                                      }},
                                           InviteCase{"APlayerAlreadyTrading",
                                                      [](TradeTest& t, Player&, Player& b, Player& c) {
                                                          // Cy is the inviter here, which leaves Ada
                                                          // uninvolved and Bob in "TRADING" when her own
                                                          // invitation arrives.
                                                          t.StartTrade(c, b);
                                                          return &b;
                                                      }},
                                           InviteCase{"APlayerFartherThanTheInteractionRange",
                                                      [](TradeTest& t, Player&, Player& b, Player&) {
                                                          // Ada stands at the origin, so this puts Bob 12
                                                          // units away from her instead of 1.
                                                          b.Warp({12, 0, 0});
                                                          t.Step();
                                                          return &b;
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the exchange ----

TEST_F(TradingTest, TheExchangeSwapsOffersInOrderWithGoldAndUpgradeData) {
    Player& a = SpawnNamed("Ada", {0, 0, 0}, 5);
    Player& b = SpawnNamed("Bob", {1, 0, 0}, 5);
    // The slot carries values beyond its item and amount, so comparing the whole slot after the
    // exchange shows whether they traveled along.
    const ItemSlot upgraded(Item(ItemNamed("Cloak")), 1, 3, 2, std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0});
    // Both bags have gaps on purpose: Ada's slots 1 and 3 are empty, and so are Bob's 0, 2 and 4.
    // Where the items land then tells the order in which slots were freed and filled.
    a.inventory.Set(0, SlotOf("Gem", 4));
    a.inventory.Set(2, upgraded);
    a.inventory.Set(4, SlotOf("Wood", 9));
    b.inventory.Set(1, SlotOf("Gem", 7));
    b.inventory.Set(3, SlotOf("Iron", 2));
    a.SetGold(100);
    b.SetGold(30);
    StartTrade(a, b);
    a.CmdTradeOfferItem(2, 0);
    // The first argument is the bag slot and the second the offer entry. Entries 1 and 2 stay
    // empty, so the exchange has to pass over gaps in the offer.
    a.CmdTradeOfferItem(0, 3);
    a.CmdTradeOfferGold(60);
    b.CmdTradeOfferItem(3, 5);
    // Offers all the gold Bob has, the largest amount that is still allowed.
    b.CmdTradeOfferGold(30);
    LockAndAccept(a, b);
    // Ada's offer order is slot 2, then 0; Bob fills his empty slots 0 and 2 with them, never merging
    // the Gems into his own stack. Ada's freed slot 0 comes first and takes Bob's Iron.
    EXPECT_EQ(Names(a.inventory), (std::vector<std::string>{"Iron", "", "", "", "Wood"}));
    EXPECT_EQ(a.inventory[0].amount, 2);
    EXPECT_EQ(Names(b.inventory), (std::vector<std::string>{"Cloak", "Gem", "Gem", "", ""}));
    EXPECT_EQ(b.inventory[0], upgraded);
    EXPECT_EQ(b.inventory[1].amount, 7);
    EXPECT_EQ(b.inventory[2].amount, 4);
    // Ada ends with 70 and Bob with 60, together the 130 they started with.
    EXPECT_EQ(a.gold(), 100 - 60 + 30);
    EXPECT_EQ(b.gold(), 30 - 30 + 60);
    // The exchange itself is done, but leaving the trade and clearing its fields takes the next
    // frame.
    Step();
    for (Player* p : {&a, &b}) {
        EXPECT_EQ(p->state(), "IDLE");
        EXPECT_EQ(p->tradeRequestFrom.get(), "");
        EXPECT_EQ(p->tradeStatus.get(), TradeStatus::Free);
        EXPECT_EQ(p->tradeOfferGold.get(), 0);
        EXPECT_EQ(p->TradeOfferItemSlotAmount(), 0);
    }
}

TEST_F(TradingTest, OffersAreShownToThePartnerAsTheyChangeAndAtTheLock) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(1, SlotOf("Gem", 3));
    StartTrade(a, b);
    // Entering the trade may already have sent such calls, so the checks count from here.
    const size_t before = calls.Count<&Player::TargetTradePartnerOffer>();
    a.CmdTradeOfferItem(1, 2);
    EXPECT_EQ(calls.Count<&Player::TargetTradePartnerOffer>(), before + 1);
    // The call is made on the partner's object, since it is Bob's window that has to show Ada's
    // change.
    EXPECT_EQ(calls.seen.back().on, &b);
    a.CmdTradeOfferLock();
    // Locking sends the whole offer again, one call for each entry including the empty ones: with
    // 6 entries, 1 + 6 calls since the trade began.
    EXPECT_EQ(calls.Count<&Player::TargetTradePartnerOffer>(), before + 1 + Player::kTradeOfferSlots);
}

// On a host the owner's client side of the calls runs at once: the partner's window and the crafting
// result.
class HostTradeTest : public TradeTest {
protected:
    // The second role is the one TradeTest leaves off by default; with it the client side runs in
    // the same process.
    HostTradeTest() : TradeTest({true, true}) {}
};

TEST_F(HostTradeTest, TheOwnersClientSeesThePartnersOfferAndTheCraftingResult) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(1, SlotOf("Gem", 3));
    StartTrade(a, b);
    a.CmdTradeOfferItem(1, 2);
    // The partner's copy uses the same entry number as the offer, here 2, and holds the whole slot
    // instead of a bag index, as Bob's client has to show the item itself.
    EXPECT_EQ(b.tradePartnerOffer[2], SlotOf("Gem", 3));
    a.CmdTradeOfferItemClear(2);
    EXPECT_EQ(b.tradePartnerOffer[2].amount, 0);
    // Ends the trade first, so that Bob starts crafting as a player who is no longer trading.
    a.CmdTradeCancel();
    Step();

    Fill(b, {{"Wood", 2}, {"Iron", 1}});
    // The values are bag slots: the Wood in 0 and the Iron in 1 make up the Planks recipe, and -1
    // marks an unused ingredient place.
    b.CmdCraft({0, 1, -1, -1, -1, -1});
    // Planks takes 2 seconds, so 2.2 leaves a margin for the frame in which the crafting finishes.
    h.StepFor(2.2);
    EXPECT_EQ(b.craftingState, Player::CraftingState::Success);
}

// ---- refused offers: nothing changes ----

struct OfferCase {
    const char* name;
    std::function<void(Player& ada)> command;  // in "TRADING", Ada holds Gem 5 in 0, Relic in 1, Leash in 2
};

class RefusedOfferTest : public TradeTest, public ::testing::WithParamInterface<OfferCase> {};

// Each case starts from a valid open offer instead of an empty one, so a command that overwrites
// or clears something is noticed as well as one that adds something.
TEST_P(RefusedOfferTest, ChangesNothing) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(0, SlotOf("Gem", 5));
    a.inventory.Set(1, SlotOf("Relic", 1));
    ItemSlot leash = SlotOf("Leash", 1);
    // Leash is tradable, so without a living creature linked to it the offer of slot 2 would be
    // accepted. The link is what makes ASummonedItem a refusal.
    leash.item.summoned = SpawnCreature({3, 0, 3}).id();
    a.inventory.Set(2, leash);
    a.SetGold(50);
    StartTrade(a, b);
    a.CmdTradeOfferItem(0, 1);  // Gem in entry 1
    a.CmdTradeOfferGold(20);
    // Copies the entries by value before the command runs; they are bag slot indexes, not items.
    const std::vector<int32_t> offered(a.tradeOfferItems.begin(), a.tradeOfferItems.end());
    GetParam().command(a);
    EXPECT_EQ(std::vector<int32_t>(a.tradeOfferItems.begin(), a.tradeOfferItems.end()), offered);
    EXPECT_EQ(a.tradeOfferGold.get(), 20);
    EXPECT_EQ(a.inventory[0], SlotOf("Gem", 5));
}

// The limits follow from the setup: Ada holds 50 gold, so 51 is the smallest amount that is too
// much; entries run from 0 to 5, so 6 is just past the end; and slot 0 already sits in entry 1, so
// offering it for entry 4 would list the same Gems twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOfferTest,
    ::testing::Values(OfferCase{"OfferIndexBelowRange", [](Player& a) { a.CmdTradeOfferItem(0, -1); }},
                      OfferCase{"OfferIndexAboveRange", [](Player& a) { a.CmdTradeOfferItem(3, 6); }},
                      OfferCase{"InventoryIndexOutOfRange", [](Player& a) { a.CmdTradeOfferItem(99, 0); }},
                      OfferCase{"NegativeInventoryIndex", [](Player& a) { a.CmdTradeOfferItem(-1, 0); }},
                      OfferCase{"TheSameSlotTwice", [](Player& a) { a.CmdTradeOfferItem(0, 4); }},
                      OfferCase{"AnEmptySlot", [](Player& a) { a.CmdTradeOfferItem(4, 0); }},
                      OfferCase{"ANonTradableItem", [](Player& a) { a.CmdTradeOfferItem(1, 0); }},
                      OfferCase{"ASummonedItem", [](Player& a) { a.CmdTradeOfferItem(2, 0); }},
                      OfferCase{"NegativeGold", [](Player& a) { a.CmdTradeOfferGold(-5); }},
                      OfferCase{"MoreGoldThanHeld", [](Player& a) { a.CmdTradeOfferGold(51); }},
                      OfferCase{"ClearOutOfRange", [](Player& a) { a.CmdTradeOfferItemClear(6); }},
                      OfferCase{"ItemAfterLocking",
                                [](Player& a) {
                                    a.CmdTradeOfferLock();
                                    // Puts a tradable stack straight into an empty slot. Entry 0
                                    // is free as well, so the lock is the only reason left to
                                    // refuse this offer.
                                    a.inventory.Set(3, SlotOf("Gem", 1));
                                    a.CmdTradeOfferItem(3, 0);
                                }},
                      OfferCase{"ClearAfterLocking",
                                [](Player& a) {
                                    a.CmdTradeOfferLock();
                                    // Entry 1 is the one that holds the Gems, so a clear that got
                                    // through would change the offer.
                                    a.CmdTradeOfferItemClear(1);
                                }},
                      OfferCase{"GoldAfterLocking",
                                [](Player& a) {
                                    a.CmdTradeOfferLock();
                                    a.CmdTradeOfferGold(5);
                                }},
                      OfferCase{"BagChangesAfterLocking",
                                [](Player& a) {
                                    a.CmdTradeOfferLock();
                                    // Entries refer to bag slots, so after the lock slot 0 has to
                                    // keep what the partner saw. While the offer is still open the
                                    // same swap goes through, as the InvalidOfferTest cases rely
                                    // on.
                                    a.CmdSwapInventoryInventory(0, 3);
                                    a.CmdInventorySplit(0, 3);
                                    EXPECT_EQ(a.inventory[0], SlotOf("Gem", 5));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradingTest, OffersNeedATrade) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(0, SlotOf("Gem", 5));
    a.SetGold(10);
    // The Gems are tradable and the gold is in hand, so only the missing trade can refuse these
    // commands.
    a.CmdTradeOfferItem(0, 0);
    a.CmdTradeOfferGold(5);
    a.CmdTradeOfferLock();
    EXPECT_EQ(a.TradeOfferItemSlotAmount(), 0);
    EXPECT_EQ(a.tradeOfferGold.get(), 0);
    EXPECT_EQ(a.tradeStatus.get(), TradeStatus::Free);
}

// ---- the tests before the exchange ----

struct SlotsCase {
    const char* name;
    int32_t bobBag;  // Ada offers 3 items in a bag of 4, Bob 1 item (in his slot 0)
    bool exchanged;
};

// Varies only the size of Bob's bag around the point where the exchange just fits.
class FreeSlotTest : public TradeTest, public ::testing::WithParamInterface<SlotsCase> {};

// Bob receives 3 items and gives 1. With a bag of 3 he has 2 empty slots plus the 1 his Stone
// frees, which is exactly 3. With a bag of 2 it is 1 + 1 = 2, so nothing moves in either
// direction. Ada has room in both cases, as her offer frees 3 slots for 1 item.
TEST_P(FreeSlotTest, TheReceiverNeedsRoomBesidesWhatItsOwnOfferFrees) {
    Player& a = SpawnNamed("Ada", {0, 0, 0}, 4);
    Player& b = SpawnNamed("Bob", {1, 0, 0}, GetParam().bobBag);
    Fill(a, {{"Gem", 1}, {"Wood", 1}, {"Iron", 1}});
    b.inventory.Set(0, SlotOf("Stone", 3));
    StartTrade(a, b);
    for (int32_t i = 0; i < 3; ++i) a.CmdTradeOfferItem(i, i);
    b.CmdTradeOfferItem(0, 0);
    LockAndAccept(a, b);
    EXPECT_EQ(b.InventoryCount(Item(ItemNamed("Gem"))), GetParam().exchanged ? 1 : 0);
    EXPECT_EQ(a.InventoryCount(Item(ItemNamed("Stone"))), GetParam().exchanged ? 3 : 0);
    EXPECT_EQ(a.InventoryCount(Item(ItemNamed("Gem"))), GetParam().exchanged ? 0 : 1);
    Step();
    EXPECT_EQ(a.state(), "IDLE");  // either way the trade is over
    EXPECT_EQ(b.state(), "IDLE");
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeSlotTest,
                         ::testing::Values(SlotsCase{"TwoMoreEmptySlotsAreEnough", 3, true},
                                           SlotsCase{"OneMoreEmptySlotIsTooFew", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A way for Ada's offer to become untrue between making it and locking it.
struct InvalidCase {
    const char* name;
    std::function<void(Player& ada)> change;  // after Ada offered Gem 5 (slot 0) and 40 of her 50 gold
};

class InvalidOfferTest : public TradeTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidOfferTest, EndsTheTradeWithNothingExchanged) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(0, SlotOf("Gem", 5));
    a.SetGold(50);
    b.inventory.Set(0, SlotOf("Iron", 2));
    StartTrade(a, b);
    a.CmdTradeOfferItem(0, 0);
    a.CmdTradeOfferGold(40);
    b.CmdTradeOfferItem(0, 0);
    // Has to come before the lock, because a locked offer also blocks bag changes and the swap
    // case would then do nothing.
    GetParam().change(a);
    log::LogCapture capture;
    LockAndAccept(a, b);
    // The logged reason is checked because the final "IDLE" state would look the same after a
    // cancel or another refusal.
    EXPECT_TRUE(capture.Contains("trade canceled (invalid offer)"));
    EXPECT_EQ(b.InventoryCount(Item(ItemNamed("Gem"))), 0);
    EXPECT_EQ(b.InventoryCount(Item(ItemNamed("Iron"))), 2);
    // Bob never had gold of his own, so anything above 0 would be part of Ada's 40.
    EXPECT_EQ(b.gold(), 0);
    Step();
    EXPECT_EQ(a.state(), "IDLE");
    EXPECT_EQ(b.state(), "IDLE");
}

// 39 gold is one less than the 40 on offer. The swap leaves the Gems in Ada's bag but in slot 3,
// while the offer still points to slot 0, so having the item somewhere is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, InvalidOfferTest,
                         ::testing::Values(InvalidCase{"GoldSpentAfterTheOffer", [](Player& a) { a.SetGold(39); }},
                                           InvalidCase{"ItemMovedAwayWhileTheOfferWasOpen",
                                                       [](Player& a) { a.CmdSwapInventoryInventory(0, 3); }},
                                           InvalidCase{"ItemGoneWhileTheOfferWasOpen",
                                                       [](Player& a) {
                                                           // Every way the slot can empty: used up, sold, stored.
                                                           ItemSlot emptied = a.inventory[0];
                                                           // Only the amount drops to 0 and the item data stays
                                                           // in the slot, so the validity test has to look at
                                                           // the amount and not just at the item.
                                                           emptied.amount = 0;
                                                           a.inventory.Set(0, emptied);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradingTest, LockingAgainAfterAcceptingMakesThePartnersAcceptAFirstOne) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(0, SlotOf("Gem", 5));
    StartTrade(a, b);
    a.CmdTradeOfferItem(0, 0);
    a.CmdTradeOfferLock();
    b.CmdTradeOfferLock();
    b.CmdTradeOfferAccept();
    EXPECT_EQ(b.tradeStatus.get(), TradeStatus::Accepted);
    // Locking again takes Bob's accept back, from Accepted to Locked. Ada's accept then finds no
    // accepted partner and is only recorded, where it would otherwise have run the exchange.
    b.CmdTradeOfferLock();
    EXPECT_EQ(b.tradeStatus.get(), TradeStatus::Locked);
    a.CmdTradeOfferAccept();
    EXPECT_EQ(a.tradeStatus.get(), TradeStatus::Accepted);
    EXPECT_EQ(a.InventoryCount(Item(ItemNamed("Gem"))), 5);  // a first accept only
    a.CmdTradeOfferAccept();                                 // accepting twice does nothing
    EXPECT_EQ(a.InventoryCount(Item(ItemNamed("Gem"))), 5);
    // Now Ada's accept stands, so Bob's is the second one and moves the Gems within this call.
    b.CmdTradeOfferAccept();
    EXPECT_EQ(b.InventoryCount(Item(ItemNamed("Gem"))), 5);
    EXPECT_EQ(a.InventoryCount(Item(ItemNamed("Gem"))), 0);
}

TEST_F(TradingTest, AcceptNeedsTheOwnOfferLockedAndThePartnersNotFree) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    StartTrade(a, b);
    // Ada has not locked yet, so her accept is ignored and does not lock the offer for her.
    a.CmdTradeOfferAccept();
    EXPECT_EQ(a.tradeStatus.get(), TradeStatus::Free);
    a.CmdTradeOfferLock();
    a.CmdTradeOfferAccept();  // Bob is still free
    EXPECT_EQ(a.tradeStatus.get(), TradeStatus::Locked);
}

// ---- ends of a trade ----

TEST_F(TradingTest, DeathCleansUpOnlyTheDeadSide) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.inventory.Set(0, SlotOf("Gem", 5));
    StartTrade(a, b);
    a.CmdTradeOfferItem(0, 0);
    a.CmdTradeOfferLock();
    b.CmdTradeOfferLock();
    a.SetHealth(0);
    // One frame is enough for both sides: Ada turns "DEAD" and Bob, whose target she is, leaves
    // the trade.
    Step();
    EXPECT_EQ(a.state(), "DEAD");
    EXPECT_EQ(a.TradeOfferItemSlotAmount(), 0);
    EXPECT_EQ(a.tradeStatus.get(), TradeStatus::Free);
    EXPECT_EQ(a.tradeRequestFrom.get(), "");
    // Bob's target died: he leaves too, cleaned up by his own exit.
    EXPECT_EQ(b.state(), "IDLE");
    EXPECT_EQ(b.tradeStatus.get(), TradeStatus::Free);
    // An accept after the end must not revive the old offer, so the Gems stay with Ada.
    b.CmdTradeOfferAccept();
    EXPECT_EQ(a.InventoryCount(Item(ItemNamed("Gem"))), 5);
}

TEST_F(TradingTest, CancelEndsTheTradeForBoth) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    a.SetGold(9);
    StartTrade(a, b);
    a.CmdTradeOfferGold(9);
    // Bob cancels although the offer is Ada's, which shows that her side is cleared too. Her gold
    // needs no refund, since an offer is just an amount until the exchange.
    b.CmdTradeCancel();
    Step();
    EXPECT_EQ(a.state(), "IDLE");
    EXPECT_EQ(b.state(), "IDLE");
    EXPECT_EQ(a.tradeOfferGold.get(), 0);
    EXPECT_EQ(a.gold(), 9);
}

TEST_F(TradingTest, TheTradeEndsOnlyOnceBothAreSavedTogether) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    std::vector<std::vector<Player*>> saves;
    std::function<void()> saved;
    // Keeps the continuation instead of calling it, so the test itself decides when the save is
    // finished.
    h.world.SetSaveTogether([&](const std::vector<Player*>& players, std::function<void()> done) {
        saves.push_back(players);
        saved = std::move(done);
    });
    a.inventory.Set(0, SlotOf("Gem", 5));
    StartTrade(a, b);
    a.CmdTradeOfferItem(0, 0);
    LockAndAccept(a, b);
    ASSERT_EQ(saves.size(), 1u);
    // The order counts in this comparison: Ada, whose accept completed the exchange, comes before
    // Bob.
    EXPECT_EQ(saves[0], (std::vector<Player*>{&a, &b}));
    // The items have changed hands in memory before the save is answered; only the end of the
    // trade waits for it.
    EXPECT_EQ(b.InventoryCount(Item(ItemNamed("Gem"))), 5);
    Step(3);
    // Until the file has both, the two stay in the trade, and nothing of it can run again.
    EXPECT_EQ(a.state(), "TRADING");
    EXPECT_EQ(b.state(), "TRADING");
    b.inventory.Set(1, SlotOf("Iron", 1));
    // Tries every way out of the finished exchange: a cancel could end the trade early, and a new
    // lock would normally turn Accepted back into Locked and let two more accepts exchange again.
    // The status and the single save show that none of them took effect.
    b.CmdTradeCancel();
    b.CmdTradeOfferLock();
    a.CmdTradeOfferLock();
    a.CmdTradeOfferAccept();
    b.CmdTradeOfferAccept();
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(b.InventoryCount(Item(ItemNamed("Gem"))), 5);
    EXPECT_EQ(a.tradeStatus.get(), TradeStatus::Accepted);
    // Stands for the answer of the save; the next frame then takes both players out of the trade.
    saved();
    Step();
    EXPECT_EQ(a.state(), "IDLE");
    EXPECT_EQ(b.state(), "IDLE");
    // The callback refers to local variables of this test, so it must not outlive them.
    h.world.SetSaveTogether(nullptr);
}

TEST_F(TradingTest, ASaveAnsweredAfterAPartnerLeftEndsOnlyWhoIsStillThere) {
    Player& a = SpawnNamed("Ada", {0, 0, 0});
    Player& b = SpawnNamed("Bob", {1, 0, 0});
    std::function<void()> saved;
    h.world.SetSaveTogether([&](const std::vector<Player*>&, std::function<void()> done) { saved = std::move(done); });
    a.inventory.Set(0, SlotOf("Gem", 5));
    StartTrade(a, b);
    a.CmdTradeOfferItem(0, 0);
    LockAndAccept(a, b);
    // Bob leaves while the save is still unanswered. His reference must not be used from here on.
    h.objects.Destroy(b.id());
    Step();
    EXPECT_EQ(a.state(), "IDLE");  // the partner disappeared
    // Calling an empty std::function throws, so the test stops here if no save was asked for.
    ASSERT_TRUE(saved);
    // The answer comes late, with Ada already "IDLE" and Bob gone. The continuation must not reach
    // for Bob's object or put anything of the old trade back on Ada.
    saved();
    EXPECT_EQ(a.tradeRequestFrom.get(), "");
    h.world.SetSaveTogether(nullptr);
}

}  // namespace
}  // namespace dm
