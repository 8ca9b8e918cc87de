// The trade request dialog, the trading window, the target's trade button and the crafting window on a
// host: what they show from the player's state, and their buttons and drops reaching the commands.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "panel_fixture.h"
#include "world/scriptable_recipe.h"

namespace dm {
namespace {

// Runs both sides of a trade on one host: the local player acts through clicks and drags, while
// Bob's part is played by calling his commands directly. Commands change the players' fields at
// once, h.Step lets their states follow, and Frame makes the windows show the result. The crafting
// test follows the same pattern with dragged ingredients and a timed run.
class TradeCraftPanelsTest : public test::PanelTest {
protected:
    // Bob stands 1.5 units away, near enough to trade, and the step settles both players before a
    // test begins.
    TradeCraftPanelsTest() : hud(ui), panels(hud), bob(MakePlayer("Warrior", "Bob", {1.5f, 0, 0})) { h.Step(); }
    void Frame() {
        hud.Update(PanelTest::Frame());
        ui.Update(0.02);
        ui.Layout();
    }
    void Drag(const ui::Widget& from, const ui::Widget& to) {
        ui.DragPointer(from.ScreenRect().Center(), to.ScreenRect().Center());
        Frame();
    }
    void StartTradeWithBob() {
        // The request command takes no argument and goes to Bob's target, so the target must be
        // set first.
        bob.SetTarget(player);
        bob.CmdTradeRequestSend();
        Frame();
        // A failed ASSERT leaves only this helper, not the calling test, so callers check the
        // trading state or window themselves.
        ASSERT_TRUE(ui.Click("TradeRequest/Accept"));
        h.Step();
        Frame();
    }

    Hud hud;
    GamePanels panels;
    Player& bob;
};

TEST_F(TradeCraftPanelsTest, AnInvitationShowsTheInvitersNameAndAcceptStartsTheTrade) {
    Frame();
    EXPECT_FALSE(panels.tradeRequest.panel.visible);
    StartTradeWithBob();
    EXPECT_EQ(player->state(), "TRADING");
    EXPECT_EQ(bob.state(), "TRADING");
    EXPECT_FALSE(panels.tradeRequest.panel.visible);
    ASSERT_TRUE(panels.playerTrading.panel.visible);
    EXPECT_EQ(panels.playerTrading.partnerName.text, "Bob");
}

TEST_F(TradeCraftPanelsTest, DecliningHidesTheDialog) {
    bob.SetTarget(player);
    bob.CmdTradeRequestSend();
    Frame();
    ASSERT_TRUE(panels.tradeRequest.panel.visible);
    EXPECT_EQ(panels.tradeRequest.nameText.text, "Bob");
    ASSERT_TRUE(ui.Click("TradeRequest/Decline"));
    Frame();
    EXPECT_FALSE(panels.tradeRequest.panel.visible);
    // Declining also clears the stored name of the inviter, not just the dialog.
    EXPECT_EQ(player->tradeRequestFrom.get(), "");
}

TEST_F(TradeCraftPanelsTest, TheTargetsTradeButtonInvitesAPlayerInRange) {
    player->SetTarget(&bob);
    Frame();
    ASSERT_TRUE(panels.targetTrade.button.visible);
    EXPECT_TRUE(panels.targetTrade.button.interactable);
    ASSERT_TRUE(ui.Click("Target/PlayerActions/Trade"));
    // Checked without a frame in between: on a host the command has already run when the click
    // returns.
    EXPECT_EQ(bob.tradeRequestFrom.get(), "Hero");
    // Out of range the button stays visible but disabled; for a target that is not a player, the
    // wolf below, it is hidden altogether.
    bob.Warp({20, 0, 0});
    Frame();
    EXPECT_FALSE(panels.targetTrade.button.interactable);
    player->SetTarget(&Wolf({3, 0, 3}));
    Frame();
    EXPECT_FALSE(panels.targetTrade.button.visible);
}

TEST_F(TradeCraftPanelsTest, TheTradingWindowOffersDroppedSlotsLocksAndAcceptsOnlyWhenBothAreLocked) {
    player->inventory.Set(0, Slot("SmallHealthPotion", 5));
    player->SetGold(70);
    StartTradeWithBob();
    panels.inventory.panel.Show();
    Frame();
    Drag(panels.inventory.slots.At(0), panels.playerTrading.ownSlots.At(2));
    // The offer holds the bag index, here 0, rather than the item itself, so the potions stay in
    // the bag until the trade completes.
    EXPECT_EQ(player->tradeOfferItems[2], 0);
    Frame();
    EXPECT_EQ(panels.playerTrading.ownSlots.At(2).amountText, "5");
    // Text that is not wholly a number counts as 0, and a number beyond the gold owned, even one
    // too long for 64 bits, becomes the 70 the player has.
    EXPECT_EQ(UIPlayerTrading::ClampedGold("12x", 70), 0);
    EXPECT_EQ(UIPlayerTrading::ClampedGold("99999999999999999999999", 70), 70);
    EXPECT_EQ(UIPlayerTrading::ClampedGold("40", 70), 40);
    // Calls the field's change handler directly in place of typing.
    panels.playerTrading.ownGold.onChange("40");
    EXPECT_EQ(player->tradeOfferGold.get(), 40);

    EXPECT_FALSE(panels.playerTrading.acceptButton.interactable);
    ASSERT_TRUE(ui.Click("PlayerTrading/Lock"));
    Frame();
    EXPECT_EQ(panels.playerTrading.ownStatus.text, "[LOCKED]");
    EXPECT_FALSE(panels.playerTrading.lockButton.interactable);
    EXPECT_FALSE(panels.playerTrading.acceptButton.interactable);  // Bob is still free
    bob.CmdTradeOfferLock();
    Frame();
    EXPECT_EQ(panels.playerTrading.partnerStatus.text, "[LOCKED]");
    ASSERT_TRUE(panels.playerTrading.acceptButton.interactable);
    // Bob accepts first, so the local click is the second acceptance and completes the exchange at
    // once, before the world steps.
    bob.CmdTradeOfferAccept();
    ASSERT_TRUE(ui.Click("PlayerTrading/Accept"));
    EXPECT_EQ(bob.InventoryCount(Slot("SmallHealthPotion", 1).item), 5);
    EXPECT_EQ(bob.gold(), 40);
    h.Step();
    Frame();
    EXPECT_FALSE(panels.playerTrading.panel.visible);
    // The gold field is reset when the trade ends, so 40 does not carry over into the next one.
    EXPECT_EQ(panels.playerTrading.ownGold.text, "0");
}

TEST_F(TradeCraftPanelsTest, ThePartnersOfferShowsWhatTheServerSent) {
    bob.inventory.Set(3, Slot("IronSword", 1, 2));
    StartTradeWithBob();
    // Offers Bob's bag slot 3 in offer slot 1, which is why the sword appears at index 1 and index
    // 0 stays empty.
    bob.CmdTradeOfferItem(3, 1);
    Frame();
    EXPECT_EQ(panels.playerTrading.partnerSlots.At(1).icon, "IronSword");
    EXPECT_EQ(panels.playerTrading.partnerSlots.At(1).labelText, "+2");
    EXPECT_TRUE(panels.playerTrading.partnerSlots.At(0).icon.empty());
    ASSERT_TRUE(ui.Click("PlayerTrading/Cancel"));
    h.Step();
    Frame();
    EXPECT_FALSE(panels.playerTrading.panel.visible);
    // Cancelling clears the copy of the partner's offer too, so an old item cannot show up in a
    // later trade.
    EXPECT_EQ(player->tradePartnerOffer[1].amount, 0);
}

TEST_F(TradeCraftPanelsTest, TheCraftingWindowPreviewsCraftsAndShowsTheResult) {
    player->inventory.Set(4, Slot("WolfFang", 3));
    player->inventory.Set(5, Slot("WolfPelt", 2));
    Press(ui::KeyCode::C);
    Frame();
    Release();
    ASSERT_TRUE(panels.crafting.panel.visible);
    panels.inventory.panel.Show();
    Frame();
    EXPECT_FALSE(panels.crafting.result.visible);
    EXPECT_FALSE(panels.crafting.craftButton.interactable);

    Drag(panels.inventory.slots.At(4), panels.crafting.ingredients.At(0));
    // As in trading, the slot stores a bag index: 4 is where the fangs lie.
    EXPECT_EQ(player->craftingIndices[0], 4);
    Frame();
    ASSERT_TRUE(panels.crafting.result.visible);  // one fang makes an arrow
    EXPECT_EQ(panels.crafting.result.icon, "Arrow");
    Drag(panels.inventory.slots.At(5), panels.crafting.ingredients.At(1));
    Frame();
    EXPECT_EQ(panels.crafting.result.icon, "HuntingBow");  // 3 fangs and 2 pelts
    Drag(panels.crafting.ingredients.At(1), panels.crafting.ingredients.At(3));
    // Moving the pelts from ingredient slot 1 to 3 moves their bag index 5 and leaves -1, the
    // empty mark, behind. The recipe still matches, since the craft button remains enabled.
    EXPECT_EQ(player->craftingIndices, (std::vector<int32_t>{4, -1, -1, 5, -1, -1}));

    ASSERT_TRUE(panels.crafting.craftButton.interactable);
    // (By place: "Crafting" is also the name of the window's shortcut button.)
    ui.ClickAt(panels.crafting.craftButton.ScreenRect().Center());
    // The command marks the run at once; the player's state becomes "CRAFTING" only with the next
    // step.
    EXPECT_EQ(player->craftingState, Player::CraftingState::InProgress);
    h.Step();
    Frame();
    EXPECT_EQ(player->state(), "CRAFTING");
    EXPECT_TRUE(panels.crafting.progress.visible);
    EXPECT_FALSE(panels.crafting.craftButton.interactable);
    // Nothing moves while the run is in progress.
    Drag(panels.crafting.ingredients.At(0), panels.crafting.ingredients.At(2));
    // The drop was ignored: index 4 is still in the first slot.
    EXPECT_EQ(player->craftingIndices[0], 4);

    // A fixed seed makes the chance roll repeatable, though the checks below accept either
    // outcome.
    h.world.random().Seed(3);
    // Long enough to outlast the bow's crafting time, so the player is idle again.
    h.StepFor(4.2);
    Frame();
    EXPECT_EQ(player->state(), "IDLE");
    // The bag tells whether the craft succeeded, and the window's text has to agree with it.
    const bool made = player->GetInventoryIndexByName("HuntingBow") != -1;
    EXPECT_EQ(panels.crafting.resultText.text, made ? "Success!" : "Failed");
    // The ingredients are gone either way: the slots empty themselves.
    EXPECT_EQ(player->craftingIndices, (std::vector<int32_t>(6, -1)));
    EXPECT_FALSE(panels.crafting.result.visible);
}

}  // namespace
}  // namespace dm
