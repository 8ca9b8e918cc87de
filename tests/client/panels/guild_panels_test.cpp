// The guild windows: what UIGuild shows of the record and which of its buttons the local player may
// use, the invitation popup, the guild management window at an NPC and the target panel's invite
// button. Their clicks run the commands on the host's player.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "client/panels/target_guild_invite.h"
#include "client/panels/ui_guild.h"
#include "client/panels/ui_guild_invitation.h"
#include "client/panels/ui_npc_guild_management.h"
#include "client/panels/ui_target.h"
#include "panel_fixture.h"
#include "world/guild_system.h"
#include "world/npc/npc.h"

namespace dm {
namespace {

// Shows the guild windows to the local player Hero, clicks their buttons and checks both the
// widgets and the guild state on the host's player. Frame updates the three windows from one
// HudFrame, then the ui and its layout, so a click must be followed by a Frame before its effect
// is checked in a window. Guild records are mostly prepared through the world's guild system and
// reach the windows through player->guild. The later tests build the target panel and the whole
// set of game panels themselves, each with a frame step of its own.
class GuildPanelsTest : public test::PanelTest {
protected:
    // The guild window is opened here for every test; the invitation popup opens by itself, and
    // the management window waits for its Show.
    GuildPanelsTest() : guild(ui.Root()), invitation(ui.Root()), management(ui.Root()) { guild.panel.Show(); }

    void Frame() {
        // Qualified because this class's own Frame hides the base one, which builds the HudFrame.
        const HudFrame f = PanelTest::Frame();
        guild.Update(f);
        invitation.Update(f);
        management.Update(f);
        ui.Update(0.02);
        // The layout comes last, so that the ScreenRect of a button made in this frame is right
        // for the next ClickAt.
        ui.Layout();
    }
    // Hero is the master of Wolves with Vik (Vice) and Ann (Member) offline.
    void FoundWolves() {
        // The helper has to return void, because a failing ASSERT_TRUE leaves it with a plain
        // return.
        ASSERT_TRUE(h.world.guilds().CreateGuild("Hero", 1, "Wolves"));
        Guild g = h.world.guilds().guilds.at("Wolves");
        g.members->push_back({"Vik", 7, false, GuildRank::Vice});
        g.members->push_back({"Ann", 3, false, GuildRank::Member});
        // Editing g alone does not reach the player; the broadcast brings the changed record to
        // player->guild, which Ranks and the window read.
        h.world.guilds().BroadcastChanges(g);
    }
    // Lists "name:rank" in record order from the player's guild and not from the window, so it
    // proves that a click really changed the record.
    std::vector<std::string> Ranks() {
        std::vector<std::string> ranks;
        for (const GuildMember& m : *player->guild.get().members) ranks.push_back(m.name + ":" + GuildRankName(m.rank));
        return ranks;
    }

    UIGuild guild;
    UIGuildInvitation invitation;
    UINpcGuildManagement management;
};

TEST_F(GuildPanelsTest, TheGuildWindowShowsTheRecordAndOffersWhatTheMasterMayDo) {
    FoundWolves();
    Frame();
    EXPECT_EQ(guild.nameText.text, "Wolves");
    EXPECT_EQ(guild.masterText.text, "Master: Hero");
    EXPECT_EQ(guild.countText.text, "Members: 3 / 50");
    ASSERT_EQ(guild.members.ChildCount(), 3u);
    struct Row {
        const char* name;
        const char* level;
        const char* rank;
        bool online, promote, demote, kick;
    };
    // What a master may do per row: nothing to himself, demote or kick a Vice, promote or kick a
    // Member. A Vice cannot be promoted further and a Member has no lower rank.
    const Row rows[] = {{"Hero", "1", "Master", true, false, false, false},
                        {"Vik", "7", "Vice", false, false, true, true},
                        {"Ann", "3", "Member", false, true, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(guild.NameText(i).text, rows[i].name);
        EXPECT_EQ(guild.LevelText(i).text, rows[i].level);
        EXPECT_EQ(guild.RankText(i).text, rows[i].rank);
        EXPECT_EQ(guild.OnlineMark(i).color, rows[i].online ? guild.onlineColor : guild.offlineColor);
        EXPECT_EQ(guild.PromoteButton(i).interactable, rows[i].promote);
        EXPECT_EQ(guild.DemoteButton(i).interactable, rows[i].demote);
        EXPECT_EQ(guild.KickButton(i).interactable, rows[i].kick);
    }
    EXPECT_FALSE(guild.leaveButton.interactable);  // the master never leaves

    // Row 2 is Ann, who rises from Member to Vice.
    ui.ClickAt(guild.PromoteButton(2).ScreenRect().Center());
    Frame();
    EXPECT_EQ(Ranks(), (std::vector<std::string>{"Hero:Master", "Vik:Vice", "Ann:Vice"}));
    // Row 1 is Vik; the Frame above has already refreshed the rows after the promotion, so the
    // index still matches the record's order.
    ui.ClickAt(guild.KickButton(1).ScreenRect().Center());
    Frame();
    EXPECT_EQ(Ranks(), (std::vector<std::string>{"Hero:Master", "Ann:Vice"}));
}

TEST_F(GuildPanelsTest, TheNoticeIsEditedThenSetOnlyWhenItChanged) {
    FoundWolves();
    Frame();
    // Outside of editing only the edit button is usable; starting to edit swaps it for the input
    // and the set button.
    EXPECT_FALSE(guild.noticeInput.interactable);
    EXPECT_FALSE(guild.setButton.interactable);
    ASSERT_TRUE(guild.editButton.interactable);
    ASSERT_TRUE(ui.Click("Guild/EditNotice"));
    Frame();
    EXPECT_TRUE(guild.editingNotice());
    EXPECT_TRUE(guild.noticeInput.interactable);
    EXPECT_FALSE(guild.editButton.interactable);
    ui.EditText(guild.noticeInput, "Hunt at dawn, bring potions and more");
    EXPECT_EQ(guild.noticeInput.text.size(), GuildSystem::NoticeMaxLength);  // the input keeps to the limit
    ASSERT_TRUE(ui.Click("Guild/SetNotice"));
    Frame();
    EXPECT_FALSE(guild.editingNotice());
    // Of the 36 characters entered the first 30 are kept, which cuts the text inside "and".
    EXPECT_EQ(player->guild.get().notice, std::optional<std::string>("Hunt at dawn, bring potions an"));
    EXPECT_EQ(guild.noticeInput.text, "Hunt at dawn, bring potions an");
    // Within the wait the set button waits too; a blank text sends nothing.
    ASSERT_TRUE(ui.Click("Guild/EditNotice"));
    Frame();
    EXPECT_FALSE(guild.setButton.interactable);
    // Goes just past the wait, so that the blank text is the only thing left that can keep the old
    // notice.
    h.StepFor(GuildSystem::NoticeWaitSeconds + 0.1);
    Frame();
    ui.EditText(guild.noticeInput, "   ");
    ASSERT_TRUE(ui.Click("Guild/SetNotice"));
    Frame();
    EXPECT_EQ(player->guild.get().notice, std::optional<std::string>("Hunt at dawn, bring potions an"));
}

TEST_F(GuildPanelsTest, AMemberMayOnlyLeave) {
    ASSERT_TRUE(h.world.guilds().CreateGuild("Mira", 9, "Wolves"));
    Guild g = h.world.guilds().guilds.at("Wolves");
    // Hero gets in through the record alone, without an invitation; the broadcast then sets the
    // guild on his player.
    g.members->push_back({"Hero", 1, true, GuildRank::Member});
    g.members->push_back({"Bo", 1, false, GuildRank::Member});
    h.world.guilds().BroadcastChanges(g);
    Frame();
    EXPECT_FALSE(guild.editButton.interactable);
    // Three rows cover the whole guild, Hero's own among them.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(guild.PromoteButton(i).interactable);
        EXPECT_FALSE(guild.KickButton(i).interactable);
    }
    ASSERT_TRUE(guild.leaveButton.interactable);
    ASSERT_TRUE(ui.Click("Guild/Leave"));
    Frame();
    EXPECT_FALSE(player->InGuild());
    // After leaving, the window falls back to its empty state and must not keep the old rows.
    EXPECT_EQ(guild.nameText.text, "No guild");
    EXPECT_EQ(guild.members.ChildCount(), 0u);
}

TEST_F(GuildPanelsTest, TheInvitationPopupAnswersWithAcceptOrDecline) {
    Frame();
    EXPECT_FALSE(invitation.panel.visible);
    ASSERT_TRUE(h.world.guilds().CreateGuild("Mira", 9, "Wolves"));
    // The inviter has to be a player in the world, not just a name in the guild record.
    Player& mira = MakePlayer("Warrior", "Mira", {1, 0, 0});
    h.Step();
    // The invitation is written straight into the field, which leaves the inviter's side out of
    // this test.
    player->guildInviteFrom = std::string("Mira");
    Frame();
    ASSERT_TRUE(invitation.panel.visible);
    EXPECT_EQ(invitation.message.text, "Mira invites you to a guild.");
    ASSERT_TRUE(ui.Click("GuildInvitation/Decline"));
    Frame();
    EXPECT_FALSE(invitation.panel.visible);
    EXPECT_FALSE(player->InGuild());
    // Declining used up the first invitation, so accepting needs another one.
    player->guildInviteFrom = std::string("Mira");
    // Mira's player was made after her guild, so her guild field is filled by hand; Hero is
    // expected to join the guild that she is in.
    mira.guild = h.world.guilds().guilds.at("Wolves");
    Frame();
    ASSERT_TRUE(ui.Click("GuildInvitation/Accept"));
    Frame();
    EXPECT_FALSE(invitation.panel.visible);
    EXPECT_EQ(player->guild.get().name, std::optional<std::string>("Wolves"));
}

TEST_F(GuildPanelsTest, TheManagementWindowCreatesAndTerminatesAtTheManager) {
    auto* npc = dynamic_cast<Npc*>(Make("GuildManager", {2, 0, 0}));
    ASSERT_NE(npc, nullptr);
    h.Step();
    // The window works only with the manager as the target and in reach; it closes itself
    // otherwise, as the end of the test shows.
    player->SetTarget(npc);
    // Enough for one guild at the price of 100, with 50 left over to prove that the price was
    // taken once.
    player->SetGold(150);
    management.Show();
    Frame();
    ASSERT_TRUE(management.panel.visible);
    EXPECT_EQ(management.priceText.text, "Price: 100 gold");
    EXPECT_TRUE(management.nameInput.interactable);
    EXPECT_FALSE(management.createButton.interactable);  // no name yet
    EXPECT_FALSE(management.terminateButton.interactable);
    // The space makes the name invalid, so the button stays off although there is enough gold.
    ui.EditText(management.nameInput, "Bad Name");
    Frame();
    EXPECT_FALSE(management.createButton.interactable);
    ui.EditText(management.nameInput, "Wolves_Of_The_North");  // cut to sixteen characters
    EXPECT_EQ(management.nameInput.text, "Wolves_Of_The_No");
    Frame();
    ASSERT_TRUE(ui.Click("NpcGuildManagement/Create"));
    Frame();
    EXPECT_EQ(player->guild.get().name, std::optional<std::string>("Wolves_Of_The_No"));
    EXPECT_EQ(player->gold(), 50);
    EXPECT_EQ(management.nameInput.text, "");
    // Once in a guild the player can no longer enter a name; terminating takes the place of
    // creating.
    EXPECT_FALSE(management.nameInput.interactable);
    ASSERT_TRUE(management.terminateButton.interactable);
    ASSERT_TRUE(ui.Click("NpcGuildManagement/Terminate"));
    Frame();
    EXPECT_FALSE(player->InGuild());
    // Without the manager in reach the window closes.
    player->SetTarget(nullptr);
    Frame();
    EXPECT_FALSE(management.panel.visible);
}

TEST_F(GuildPanelsTest, TheTargetPanelInvitesAPlayerInReachOnce) {
    UITarget target(ui.Root());
    // The invite button is built into the target panel's playerActions, so the target panel has to
    // be made first and outlive it.
    TargetGuildInvite invite(target.playerActions);
    Player& other = MakePlayer("Warrior", "Ann", {2, 0, 0});
    h.Step();
    player->SetTarget(&other);
    // The fixture's Frame does not know these two panels, so they get their own step, with the
    // target panel updated before the button inside it.
    auto frame = [&] {
        const HudFrame f = PanelTest::Frame();
        target.Update(f);
        invite.Update(f);
        ui.Update(0.02);
        ui.Layout();
    };
    frame();
    EXPECT_FALSE(invite.button.visible);  // no guild of its own
    ASSERT_TRUE(h.world.guilds().CreateGuild("Hero", 1, "Wolves"));
    frame();
    ASSERT_TRUE(invite.button.visible);
    ASSERT_TRUE(invite.button.interactable);
    ui.ClickAt(invite.button.ScreenRect().Center());
    frame();
    EXPECT_EQ(other.guildInviteFrom.get(), "Hero");
    EXPECT_FALSE(invite.button.interactable);  // the wait
    // The wait is run out before Ann is moved, so it cannot be what disables the button in the
    // last check.
    h.StepFor(player->guildInviteWaitSeconds + 0.1);
    other.Warp({30, 0, 0});
    frame();
    EXPECT_FALSE(invite.button.interactable);  // out of reach
}

}  // namespace
}  // namespace dm

namespace dm {
namespace {

// The dialogue's guild button, as the game's panels wire it: shown at an NPC offering guild management,
// it opens the management window and closes the dialogue.
class GuildDialogueTest : public test::PanelTest {
protected:
    GuildDialogueTest() : hud(ui), panels(hud) {}
    void Frame() {
        // The Hud updates its panels in one call, so none of them is updated by name here.
        hud.Update(PanelTest::Frame());
        ui.Update(0.02);
        ui.Layout();
    }
    // Must stay above panels, which is constructed from it: members are built in the order of
    // their declaration.
    Hud hud;
    GamePanels panels;
};

TEST_F(GuildDialogueTest, TheGuildButtonOpensTheManagementWindowAtAGuildManagerOnly) {
    // Both stand two units from the player, on opposite sides, so only what they offer tells them
    // apart.
    auto* merchant = dynamic_cast<Npc*>(Make("TownMerchant", {2, 0, 0}));
    auto* manager = dynamic_cast<Npc*>(Make("GuildManager", {-2, 0, 0}));
    ASSERT_TRUE(merchant && manager);
    h.Step();
    // The pointer is fetched once and used for both NPCs, so the dialogue has to show and hide
    // this button and not rebuild it.
    ui::Button* button = panels.npcDialogue.ServiceButton("Guild");
    ASSERT_NE(button, nullptr);
    player->SetTarget(merchant);
    panels.npcDialogue.Show();
    Frame();
    EXPECT_FALSE(button->visible);
    // The dialogue stays open while the target changes; the next update alone has to bring the
    // button up.
    player->SetTarget(manager);
    Frame();
    ASSERT_TRUE(button->visible);
    EXPECT_EQ(button->text, "Guild");
    ui.ClickAt(button->ScreenRect().Center());
    Frame();
    EXPECT_FALSE(panels.npcDialogue.panel.visible);
    EXPECT_TRUE(panels.npcGuildManagement.panel.visible);
}

}  // namespace
}  // namespace dm
