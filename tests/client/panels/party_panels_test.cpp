// The party windows on a host world, where a button's command runs at once: the invitation popup, the
// party panel's rows, actions and share toggles, the party HUD with its fade, and the target panel's
// invite button.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/panels/ui_party.h"
#include "client/panels/ui_party_hud.h"
#include "client/panels/ui_party_invitation.h"
#include "client/panels/ui_target.h"
#include "panel_fixture.h"

namespace dm {
namespace {

// Drives the party windows with live players and compares what they show with the party records. A
// case builds a panel on the fixture's interface, changes the world through commands, warps or
// clicks, and calls Update with a frame before it reads refreshed texts and buttons. Commands sent
// by buttons change the records at once, so those are read without a step. The row and slot
// numbers rely on the order of joining, with the inviter first.
class PartyPanelTest : public test::PanelTest {
protected:
    // Bram (the master) and Hero, formed through the commands.
    Player& PartyWithBram() {
        Player& bram = MakePlayer("Archer", "Bram", {2, 0, 0});
        h.Step();
        // Bram invites, which makes him the master and the first member; Hero follows as an
        // ordinary one.
        bram.CmdPartyInvite("Hero");
        player->CmdPartyInviteAccept();
        // An ASSERT cannot be used in a function that returns a value, so a failure here is
        // recorded and the calling test goes on.
        EXPECT_TRUE(player->InParty());
        return bram;
    }
};

TEST_F(PartyPanelTest, TheInvitationPopupNamesTheInviterAndItsButtonsAnswer) {
    UIPartyInvitation popup(ui.Root());
    Player& bram = MakePlayer("Archer", "Bram", {2, 0, 0});
    h.Step();
    popup.Update(Frame());
    EXPECT_FALSE(popup.panel.visible);

    bram.CmdPartyInvite("Hero");
    popup.Update(Frame());
    ASSERT_TRUE(popup.panel.visible);
    EXPECT_EQ(popup.message.text, "Bram invites you to a party.");
    ASSERT_TRUE(ui.Click("PartyInvitation/Decline"));
    EXPECT_EQ(player->partyInviteFrom.get(), "");
    popup.Update(Frame());
    EXPECT_FALSE(popup.panel.visible);

    // Declining does not end the inviter's wait, so time has to pass before Bram's second
    // invitation can get through.
    h.StepFor(bram.partyInviteWaitSeconds + 0.1);
    bram.CmdPartyInvite("Hero");
    popup.Update(Frame());
    ASSERT_TRUE(ui.Click("PartyInvitation/Accept"));
    EXPECT_EQ(player->party.get().master(), "Bram");
}

TEST_F(PartyPanelTest, ThePartyPanelTogglesWithPAndShowsNoPartyAsZero) {
    UIParty panel(ui.Root());
    panel.Update(Frame());
    EXPECT_FALSE(panel.panel.visible);
    Press(ui::KeyCode::P);
    panel.Update(Frame());
    ASSERT_TRUE(panel.panel.visible);
    // Without a party the member count is zero, but the limit of 8 is still shown.
    EXPECT_EQ(panel.countText.text, "Members: 0 / 8");
    EXPECT_EQ(panel.members.ChildCount(), 0u);
    EXPECT_FALSE(panel.experienceShareToggle.interactable);
}

TEST_F(PartyPanelTest, EachRowOffersWhatThisPlayerMayDoToThatMember) {
    Player& bram = PartyWithBram();
    Player& cato = MakePlayer("Mage", "Cato", {4, 0, 0});
    h.Step();
    // Inviting Hero started Bram's wait, which has to run out before he can invite Cato.
    h.StepFor(3.1);
    bram.CmdPartyInvite("Cato");
    cato.CmdPartyInviteAccept();
    UIParty panel(ui.Root());
    panel.panel.Show();
    panel.Update(Frame());
    EXPECT_EQ(panel.countText.text, "Members: 3 / 8");
    ASSERT_EQ(panel.members.ChildCount(), 3u);
    EXPECT_EQ(panel.NameText(0).text, "Bram (Master)");
    EXPECT_EQ(panel.NameText(1).text, "Hero");
    EXPECT_EQ(panel.DetailsText(0).text, "Lv.1");
    EXPECT_EQ(panel.ClassIcon(0).icon, "Archer");
    // Hero is a member: it may leave on its own row and do nothing on the others.
    EXPECT_FALSE(panel.ActionButton(0).visible);
    EXPECT_EQ(panel.ActionButton(1).text, "Leave");
    EXPECT_FALSE(panel.ActionButton(2).visible);
    // An ordinary member sees how the party shares but cannot switch it.
    EXPECT_FALSE(panel.experienceShareToggle.interactable);
    EXPECT_TRUE(panel.experienceShareToggle.on);

    // Seen from the master: dismiss on its row, kick on the others; the toggles are its to switch.
    LocalPlayer master(bram, prefs);
    HudFrame f = Frame();
    // The same panel is now drawn for Bram by pointing the frame at his LocalPlayer. The frame
    // holds a plain pointer, so master has to outlive each Update that uses it.
    f.local = &master;
    panel.Update(f);
    EXPECT_EQ(panel.ActionButton(0).text, "Dismiss");
    EXPECT_EQ(panel.ActionButton(2).text, "Kick");
    ASSERT_TRUE(panel.experienceShareToggle.interactable);
    // Row 2 is Cato, the last to join.
    ui.Activate(panel.ActionButton(2));
    EXPECT_FALSE(cato.InParty());
    ui.Activate(panel.goldShareToggle);
    EXPECT_FALSE(bram.party.get().shareGold);
    // Each member carries its own copy of the party record, so the switch has to reach Hero's as
    // well as Bram's.
    EXPECT_FALSE(player->party.get().shareGold);
    // A refresh from the record sends nothing: switched back on the server, the toggle follows quietly.
    bram.CmdPartySetGoldShare(true);
    panel.Update(f);
    EXPECT_TRUE(panel.goldShareToggle.on);
    EXPECT_TRUE(player->party.get().shareGold);
    // Row 0 is the master's own, and dismissing there ends the party for Hero too.
    ui.Activate(panel.ActionButton(0));
    EXPECT_FALSE(player->InParty());
}

TEST_F(PartyPanelTest, TheHudListsTheOtherMembersFadingWithDistance) {
    UIPartyHUD hud(ui.Root());
    hud.Update(Frame());
    EXPECT_FALSE(hud.panel.visible);
    Player& bram = PartyWithBram();
    hud.Update(Frame());
    ASSERT_TRUE(hud.panel.visible);
    ASSERT_EQ(hud.panel.ChildCount(), 1u) << "the local player has no slot";
    EXPECT_EQ(hud.NameText(0).text, "Bram (Master)");
    EXPECT_FLOAT_EQ(hud.ClassIcon(0).color.a, 1.0f) << "2 m of 100";
    // Clicking a slot makes that member the player's target.
    ui.Activate(hud.SlotButton(0));
    EXPECT_EQ(player->target(), &bram);

    bram.Warp({40, 0, 30});  // 50 m: half the range, still fully drawn
    hud.Update(Frame());
    EXPECT_FLOAT_EQ(hud.ClassIcon(0).color.a, 1.0f);

    struct Case {
        float distance, range, alpha;
    };
    // The icon is opaque up to half the range, then fades evenly to 0.25 at the full range and
    // stays there. At 75 of 100 it is halfway through the fade: 1 - 0.75 * 0.5 = 0.625. A range of
    // zero and an infinite distance also have to end at 0.25.
    for (const Case& c : {Case{75, 100, 0.625f}, Case{100, 100, 0.25f}, Case{500, 100, 0.25f}, Case{80, 0, 0.25f},
                          Case{std::numeric_limits<float>::infinity(), 100, 0.25f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_FLOAT_EQ(UIPartyHUD::MemberAlpha(c.distance, c.range), c.alpha);
    }
}

TEST_F(PartyPanelTest, TheTargetsInviteButtonFollowsTheInvitationRules) {
    UITarget target(ui.Root());
    Player& bram = MakePlayer("Archer", "Bram", {2, 0, 0});
    Player& cato = MakePlayer("Mage", "Cato", {3, 0, 0});
    h.Step();
    player->SetTarget(&bram);
    target.Update(Frame());
    ASSERT_TRUE(target.partyInvite.button.visible);
    EXPECT_TRUE(target.partyInvite.button.interactable);
    ui.Activate(target.partyInvite.button);
    EXPECT_EQ(bram.partyInviteFrom.get(), "Hero");
    target.Update(Frame());
    EXPECT_FALSE(target.partyInvite.button.interactable) << "the invitation wait";

    // Once the wait is over, Bram's new party is what keeps the button disabled.
    h.StepFor(player->partyInviteWaitSeconds + 0.1);
    bram.CmdPartyInviteAccept();
    target.Update(Frame());
    EXPECT_FALSE(target.partyInvite.button.interactable) << "Bram is in a party now";

    // Hero leads the new party and Cato has none, so distance is all that changes between the next
    // two checks: disabled at 30 m, enabled again at 3 m.
    player->SetTarget(&cato);
    cato.Warp({30, 0, 0});
    target.Update(Frame());
    EXPECT_FALSE(target.partyInvite.button.interactable) << "out of reach";
    cato.Warp({3, 0, 0});
    target.Update(Frame());
    EXPECT_TRUE(target.partyInvite.button.interactable);

    // The wolf stands close by, so reach is not the reason; for a monster the button is hidden,
    // not just disabled.
    player->SetTarget(&Wolf({1, 0, 2}));
    target.Update(Frame());
    EXPECT_FALSE(target.partyInvite.button.visible) << "only for players";
}

}  // namespace
}  // namespace dm
