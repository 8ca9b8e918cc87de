// The NPC dialogue: when it opens and closes, its welcome, the service buttons features add and the
// "Update_" members that keep their own buttons.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "panel_fixture.h"
#include "world/npc/npc.h"

namespace dm {
namespace {

class NpcPanelsTest : public test::PanelTest {
protected:
    NpcPanelsTest() : hud(ui), panels(hud) {}
    void Frame() {
        hud.Update(PanelTest::Frame());
        ui.Update(0.02);
        ui.Layout();
    }
    Npc& MakeNpc(const std::string& templateName, Vector3 at) {
        auto* npc = dynamic_cast<Npc*>(Make(templateName, at));
        EXPECT_NE(npc, nullptr) << templateName;
        return *npc;
    }
    // The dialogue opened at `npc`, the player's target.
    void Talk(Npc& npc) {
        player->SetTarget(&npc);
        panels.npcDialogue.Show();
        Frame();
    }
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
    Npc* pressedAt = nullptr;
    panels.npcDialogue.AddService({"Chat", [](const Npc& n) { return "Chat with " + n.name(); },
                                   [](const Player& p, const Npc&) { return p.level.get() >= 2; },
                                   [&pressedAt](const HudFrame&, Npc& n) { pressedAt = &n; }, true});
    Talk(merchant);
    EXPECT_FALSE(Visible("Chat"));  // level 1
    player->level.Assign(2);
    Frame();
    ASSERT_TRUE(Visible("Chat"));
    EXPECT_EQ(panels.npcDialogue.ServiceButton("Chat")->text, "Chat with " + merchant.name());
    ASSERT_TRUE(ui.Click("NpcDialogue/Services/Chat"));
    EXPECT_EQ(pressedAt, &merchant);
    EXPECT_FALSE(panels.npcDialogue.panel.visible);  // the service closes the dialogue
}

TEST_F(NpcPanelsTest, TheRespawnSaveMemberShowsItsButtonOnlyAtAKeeper) {
    Npc& keeper = MakeNpc("TownRespawnKeeper", {2, 0, 0});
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

}  // namespace
}  // namespace dm
