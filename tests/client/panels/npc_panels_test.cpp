// The NPC dialogue: when it opens and closes, its welcome, the service buttons features add and the
// "Update_" members that keep their own buttons.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "panel_fixture.h"
#include "world/npc/npc.h"

namespace dm {
namespace {

// Walks through the NPC dialogue and the windows its services lead to: trading, teleport, respawn
// save and revive. Most tests create an NPC beside the player, use Talk() to target it and open
// the dialogue, and then press a service button by its path. Conditions such as reach, target and
// level are judged again as frames pass, so a test changes one of them and calls Frame() to see
// the window react. The outcome is read from the player, the NPC or a callback, not just from the
// widgets.
class NpcPanelsTest : public test::PanelTest {
protected:
    NpcPanelsTest() : hud(ui), panels(hud) {}
    void Frame() {
        hud.Update(PanelTest::Frame());
        ui.Update(0.02);
        // Buttons that appear or vanish during the update shift the others, so the layout is
        // brought up to date before a test reads a rectangle or clicks at one.
        ui.Layout();
    }
    // The template has to be one that makes an Npc; a failed cast is reported under the template's
    // name.
    Npc& MakeNpc(const std::string& templateName, Vector3 at) {
        auto* npc = dynamic_cast<Npc*>(Make(templateName, at));
        EXPECT_NE(npc, nullptr) << templateName;
        return *npc;
    }
    // The dialogue opened at `npc`, the player's target.
    void Talk(Npc& npc) {
        // The target is set before the frame runs, since the dialogue closes in its update when
        // the target is not an NPC in reach.
        player->SetTarget(&npc);
        panels.npcDialogue.Show();
        Frame();
    }
    // Hidden buttons stay among the children, so a button that is present but hidden gives false
    // quietly. A name that is not there at all is a test failure, so a misspelt name cannot pass
    // as a hidden button.
    bool Visible(const std::string& button) {
        for (size_t i = 0; i < panels.npcDialogue.buttons.ChildCount(); ++i)
            if (panels.npcDialogue.buttons.Child(i).Name() == button) return panels.npcDialogue.buttons.Child(i).visible;
        ADD_FAILURE() << "no button " << button;
        return false;
    }

    Hud hud;
    GamePanels panels;
};

TEST_F(NpcPanelsTest, ItShowsTheWelcomeWhileAnNpcIsInReachAndClosesOtherwise) {
    Npc& merchant = MakeNpc("TownMerchant", {2, 0, 0});
    h.Step();
    Talk(merchant);
    ASSERT_TRUE(panels.npcDialogue.panel.visible);
    EXPECT_EQ(panels.npcDialogue.welcome.text, merchant.welcome);
    EXPECT_FALSE(merchant.welcome.empty());

    // Each entry breaks one condition for staying open. Reach is tested with a distance of 8
    // against the 2 at which the dialogue opens.
    const struct {
        const char* what;
        std::function<void()> change;
    } closers[] = {
        {"the NPC walked out of reach", [&] { merchant.Warp({8, 0, 0}); }},
        {"the target is cleared", [&] { player->SetTarget(nullptr); }},
        {"the target is the player", [&] { player->SetTarget(player); }},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case: the first leaves the merchant at 8, and the others leave a
        // wrong target, which Talk() sets right again.
        merchant.Warp({2, 0, 0});
        Talk(merchant);
        ASSERT_TRUE(panels.npcDialogue.panel.visible);
        c.change();
        Frame();
        EXPECT_FALSE(panels.npcDialogue.panel.visible);
    }
}

TEST_F(NpcPanelsTest, AddedServicesShowWhenTheirConditionHoldsAndPressingRunsThem) {
    Npc& merchant = MakeNpc("TownMerchant", {2, 0, 0});
    h.Step();
    // Stays null until the service's action runs, so comparing it with the merchant proves both
    // that the action ran and which NPC it was given.
    Npc* pressedAt = nullptr;
    // The parts are the button's name, its label built from the NPC, the condition for showing it
    // and the action. The name is also what ServiceButton() and the click path look for.
    panels.npcDialogue.AddService({"Chat", [](const Npc& n) { return "Chat with " + n.name(); },
                                   [](const Player& p, const Npc&) { return p.level.get() >= 2; },
                                   [&pressedAt](const HudFrame&, Npc& n) { pressedAt = &n; }, true});
    Talk(merchant);
    EXPECT_FALSE(Visible("Chat"));  // level 1
    // Level 2 just meets the condition, and the next frame shows the button without the dialogue
    // being reopened.
    player->level.Assign(2);
    Frame();
    ASSERT_TRUE(Visible("Chat"));
    EXPECT_EQ(panels.npcDialogue.ServiceButton("Chat")->text, "Chat with " + merchant.name());
    // Every shown button lies inside the window, the last one too: a click on its lower edge is the
    // window's, never the world's (the player would walk off).
    const ui::Rect window = panels.npcDialogue.panel.ScreenRect();
    for (size_t i = 0; i < panels.npcDialogue.buttons.ChildCount(); ++i) {
        const ui::Widget& button = panels.npcDialogue.buttons.Child(i);
        // Hidden buttons take no clicks, so where they lie is of no interest.
        if (!button.visible) continue;
        EXPECT_LE(button.ScreenRect().y + button.ScreenRect().h, window.y + window.h) << button.Name();
    }
    const ui::Rect last = panels.npcDialogue.ServiceButton("Chat")->ScreenRect();
    // The point is 4 in from the left and 2 above the bottom edge, inside the last button's lowest
    // strip.
    EXPECT_TRUE(ui.IsOverUi({last.x + 4, last.y + last.h - 2}));
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/Chat"));
    EXPECT_EQ(pressedAt, &merchant);
    EXPECT_FALSE(panels.npcDialogue.panel.visible);  // the service closes the dialogue
}

TEST_F(NpcPanelsTest, TheRespawnSaveMemberShowsItsButtonOnlyAtAKeeper) {
    Npc& keeper = MakeNpc("TownRespawnKeeper", {2, 0, 0});
    // Both NPCs stand 2 away, on opposite sides, so the button's absence at the merchant comes
    // from the kind of NPC and not from distance.
    Npc& merchant = MakeNpc("TownMerchant", {-2, 0, 0});
    h.Step();
    Npc* savedAt = nullptr;
    panels.npcDialogue.onRespawnSave = [&savedAt](Npc& n) { savedAt = &n; };
    Talk(merchant);
    EXPECT_FALSE(Visible("RespawnSave"));
    Talk(keeper);
    ASSERT_TRUE(Visible("RespawnSave"));
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/RespawnSave"));
    EXPECT_EQ(savedAt, &keeper);
    EXPECT_FALSE(panels.npcDialogue.panel.visible);
}

TEST(NpcTradingAmountTest, TheFieldIsReadAsAWholeNumberClampedToOneAndTheMost) {
    // Values are clamped at both ends: 25 becomes the most, 20, while 0 and -5 become 1. Text that
    // is not wholly a number gives 1, so "3x" is not read as 3. "99999999999" does not fit in 32
    // bits and still has to end at 20 instead of wrapping round.
    const struct {
        const char* text;
        int32_t most;
        int32_t amount;
    } cases[] = {{"7", 20, 7},  {"25", 20, 20}, {"20", 20, 20}, {"0", 20, 1},           {"-5", 20, 1},
                 {"", 20, 1},   {"abc", 20, 1}, {"3x", 20, 1},  {"99999999999", 20, 20}, {"1", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UINpcTrading::ClampedAmount(c.text, c.most), c.amount);
    }
}

TEST_F(NpcPanelsTest, TradingBuysTheChosenItemAndSellsTheDroppedSlot) {
    Npc& merchant = MakeNpc("TownMerchant", {2, 0, 0});
    h.Step();
    Talk(merchant);
    ASSERT_TRUE(Visible("Trading"));
    EXPECT_FALSE(Visible("Teleport"));
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/Trading"));
    Frame();
    EXPECT_FALSE(panels.npcDialogue.panel.visible);
    ASSERT_TRUE(panels.npcTrading.panel.visible);
    EXPECT_TRUE(panels.inventory.panel.visible);
    UINpcTrading& trading = panels.npcTrading;
    ASSERT_EQ(trading.saleItems.Count(), merchant.saleItems.size());

    // The arrows are looked up by name so the test does not depend on the order of the merchant's
    // offer. -1 means not found and must be ruled out before the conversion to size_t, where it
    // would turn into a huge index.
    int32_t arrows = -1;
    for (size_t i = 0; i < merchant.saleItems.size(); ++i)
        if (merchant.saleItems[i].Name() == "Arrow") arrows = int32_t(i);
    ASSERT_GE(arrows, 0);
    ui.ClickAt(trading.saleItems.At(size_t(arrows)).ScreenRect().Center());
    trading.buyAmount.text = "500";  // more than a stack: clamped to it
    // The 500 is cut to a stack of 100, which costs 100 at one gold each, so 99 gold is exactly
    // one short.
    player->SetGold(99);
    Frame();
    EXPECT_EQ(trading.buyName.text, "Arrow");
    EXPECT_EQ(trading.buyAmount.text, "100");
    EXPECT_EQ(trading.buyCost.text, "Cost: 100");
    EXPECT_FALSE(trading.buyButton.interactable);  // 99 gold
    player->SetGold(250);
    Frame();
    ASSERT_TRUE(trading.buyButton.interactable);
    const Item arrow(*ScriptableItem::dict()->FindByName("Arrow"));
    // Counted beforehand, so arrows the player may already own do not disturb the check.
    const int64_t before = player->InventoryCount(arrow);
    ui.ClickAt(trading.buyButton.ScreenRect().Center());
    EXPECT_EQ(player->InventoryCount(arrow), before + 100);
    // 250 - 100 = 150. The purchase also clears the choice, back to index -1 and an amount of 1.
    EXPECT_EQ(player->gold(), 150);
    EXPECT_EQ(trading.buyIndex, -1);
    EXPECT_EQ(trading.buyAmount.text, "1");

    // Selling: a slot dragged onto the sell slot, two of its units.
    player->inventory.Set(3, Slot("SmallHealthPotion", 5));
    Frame();
    ui.DragPointer(panels.inventory.slots.At(3).ScreenRect().Center(), trading.sellSlot.ScreenRect().Center());
    Frame();
    ASSERT_EQ(trading.sellIndex, 3);
    trading.sellAmount.text = "2";
    Frame();
    // Read before the sale and used for both the shown gain and the gold received, so the test
    // holds whatever the potion's price is.
    const int64_t sellPrice = player->inventory[3].item.sellPrice();
    EXPECT_EQ(trading.sellGain.text, "Gain: " + std::to_string(2 * sellPrice));
    ASSERT_TRUE(trading.sellButton.interactable);
    ui.ClickAt(trading.sellButton.ScreenRect().Center());
    // Selling 2 of 5 leaves 3 in the slot, yet the sell slot lets go of it.
    EXPECT_EQ(player->inventory[3].amount, 3);
    EXPECT_EQ(player->gold(), 150 + 2 * sellPrice);
    EXPECT_EQ(trading.sellIndex, -1);

    merchant.Warp({9, 0, 0});  // out of reach: the window closes
    Frame();
    EXPECT_FALSE(trading.panel.visible);
}

TEST_F(NpcPanelsTest, TheTeleporterSendsThePlayerToItsDestination) {
    Npc& teleporter = MakeNpc("TownTeleporter", {2, 0, 0});
    h.Step();
    Talk(teleporter);
    ASSERT_TRUE(Visible("Teleport"));
    EXPECT_EQ(panels.npcDialogue.ServiceButton("Teleport")->text, "Teleport: Canyon Camp");
    EXPECT_FALSE(Visible("Trading"));
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/Teleport"));
    EXPECT_NEAR(player->position().x, teleporter.teleportTo->position.x, 0.01);
    // Teleporting drops the target, and that is what closes the dialogue in the next frame.
    EXPECT_EQ(player->target(), nullptr);
    Frame();
    EXPECT_FALSE(panels.npcDialogue.panel.visible);  // no NPC target any more
}

TEST_F(NpcPanelsTest, TheRespawnSavePanelSavesTheKeepersPoint) {
    // The two lists run in parallel: the keeper's name is second, so index 1 is what saving has to
    // store on the player.
    h.world.respawn().respawnTargets = {{40, 0, 0}, {2, 0, 0}};
    h.world.respawn().respawnTargetNames = {"CanyonRespawnKeeper", "TownRespawnKeeper"};
    Npc& keeper = MakeNpc("TownRespawnKeeper", {2, 0, 0});
    h.Step();
    Talk(keeper);
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/RespawnSave"));
    Frame();
    ASSERT_TRUE(panels.respawnSave.panel.visible);
    EXPECT_EQ(panels.respawnSave.respawnTarget, "TownRespawnKeeper");
    ui.ClickAt(panels.respawnSave.buttonSave.ScreenRect().Center());
    EXPECT_EQ(player->respawnLocation.get(), 1);
    EXPECT_FALSE(panels.respawnSave.panel.visible);
}

TEST_F(NpcPanelsTest, TheReviveWindowTakesOnlyWhatHasACreature) {
    Npc& reviver = MakeNpc("PetReviver", {2, 0, 0});
    h.Step();
    Talk(reviver);
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/Revive"));
    Frame();
    ASSERT_TRUE(panels.npcRevive.panel.visible);
    player->inventory.Set(2, Slot("SmallHealthPotion", 1));
    Frame();
    ui.DragPointer(panels.inventory.slots.At(2).ScreenRect().Center(), panels.npcRevive.reviveSlot.ScreenRect().Center());
    Frame();
    // The drop is refused, so the index keeps its "nothing chosen" value of -1 and the button
    // stays disabled.
    EXPECT_EQ(panels.npcRevive.reviveIndex, -1);  // a potion has nothing to revive
    EXPECT_FALSE(panels.npcRevive.reviveButton.interactable);
}

}  // namespace
}  // namespace dm
