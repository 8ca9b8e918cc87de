// Guilds on the server: the permission tests, the guild system's operations and the players' commands,
// with names, prices, ranks, notices and capacity at their edges.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "world/guild_system.h"
#include "world/npc/npc.h"

namespace dm {
namespace {

using test::PlayerTest;

// Guild behaviour is checked at two levels. The permission tests build a Guild record in memory
// and ask its Can methods directly, while the command tests spawn players around a manager NPC,
// issue Cmd calls and compare the players' own guild copies with the registry in the world's guild
// system. Found and then Join are the usual path to a guild with members. Both depend on the
// acting player's target, so a test that goes back to the manager has to set it again. Invitations
// and notices share each player's nextRiskyActionTime, which is why tests move the harness clock
// between them.
Guild MakeGuild(const std::string& name, const std::vector<std::pair<std::string, GuildRank>>& members) {
    Guild g;
    g.name = name;
    g.notice = "";
    // The member list is optional and has to be engaged before push_back can go through it. With
    // no members given, the record therefore holds an empty list rather than none.
    g.members.emplace();
    // The fields are name, level, online and rank. Everyone is level 1 and offline, so the
    // permission rows differ by name and rank only.
    for (const auto& [member, rank] : members) g.members->push_back({member, 1, false, rank});
    return g;
}

// ---- the permission tests ----

struct PermissionCase {
    const char* name;
    const char* test;  // Leave, Terminate, Notify, Invite, Kick, Promote, Demote
    std::string requester;
    // Read by Invite, Kick, Promote and Demote; the rows for the other tests leave it empty.
    std::string target;
    bool expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PermissionCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

bool Ask(const Guild& g, const PermissionCase& c) {
    // Copied into a std::string so that == compares characters; on two char pointers it would
    // compare addresses.
    const std::string t = c.test;
    if (t == "Leave") return g.CanLeave(c.requester);
    if (t == "Terminate") return g.CanTerminate(c.requester);
    if (t == "Notify") return g.CanNotify(c.requester);
    if (t == "Invite") return g.CanInvite(c.requester, c.target);
    if (t == "Kick") return g.CanKick(c.requester, c.target);
    if (t == "Promote") return g.CanPromote(c.requester, c.target);
    if (t == "Demote") return g.CanDemote(c.requester, c.target);
    // An unknown word fails the test by itself, so a misspelt row that expects false cannot pass
    // on the false returned below.
    ADD_FAILURE() << "no such test " << t;
    return false;
}

class GuildPermissionTest : public ::testing::TestWithParam<PermissionCase> {};

// Mira is the master, Vik and Vera are Vices, Ann and Bo are Members.
TEST_P(GuildPermissionTest, RanksDecideWhatAMemberMayDo) {
    // Two of each lower rank let a row aim at a peer, such as Vik kicking Vera, as well as at
    // someone above or below.
    const Guild g = MakeGuild("Wolves", {{"Mira", GuildRank::Master},
                                         {"Vik", GuildRank::Vice},
                                         {"Vera", GuildRank::Vice},
                                         {"Ann", GuildRank::Member},
                                         {"Bo", GuildRank::Member}});
    EXPECT_EQ(Ask(g, GetParam()), GetParam().expected);
}

// With no name generator gtest numbers these tests from 0. The row names contain spaces, which a
// test name may not, and reach the output through PrintTo instead.
INSTANTIATE_TEST_SUITE_P(
    Table, GuildPermissionTest,
    ::testing::Values(
        // A Vice invites and kicks Members, changes the notice, and nothing more.
        PermissionCase{"vice invites", "Invite", "Vik", "Stranger", true},
        PermissionCase{"vice kicks a member", "Kick", "Vik", "Ann", true},
        PermissionCase{"vice cannot kick a vice", "Kick", "Vik", "Vera", false},
        PermissionCase{"vice cannot kick the master", "Kick", "Vik", "Mira", false},
        PermissionCase{"vice cannot promote", "Promote", "Vik", "Ann", false},
        PermissionCase{"vice cannot demote", "Demote", "Vik", "Vera", false},
        PermissionCase{"vice changes the notice", "Notify", "Vik", "", true},
        PermissionCase{"vice may leave", "Leave", "Vik", "", true},
        // A Member does none of that.
        PermissionCase{"member cannot invite", "Invite", "Ann", "Stranger", false},
        PermissionCase{"member cannot kick a member", "Kick", "Ann", "Bo", false},
        PermissionCase{"member cannot change the notice", "Notify", "Ann", "", false},
        PermissionCase{"member may leave", "Leave", "Ann", "", true},
        // The master promotes a Member to Vice, never a Vice to Master; demotes a Vice; is never kicked.
        PermissionCase{"master promotes a member", "Promote", "Mira", "Ann", true},
        PermissionCase{"master cannot make a second master", "Promote", "Mira", "Vik", false},
        PermissionCase{"master demotes a vice", "Demote", "Mira", "Vik", true},
        PermissionCase{"master cannot demote a member", "Demote", "Mira", "Ann", false},
        PermissionCase{"master cannot demote itself", "Demote", "Mira", "Mira", false},
        PermissionCase{"master kicks a vice", "Kick", "Mira", "Vik", true},
        PermissionCase{"master cannot leave", "Leave", "Mira", "", false},
        PermissionCase{"master cannot terminate with members", "Terminate", "Mira", "", false},
        // Names are exact: a stranger or another spelling fails every test.
        PermissionCase{"stranger cannot leave", "Leave", "Nobody", "", false},
        PermissionCase{"other case is no member", "Kick", "Mira", "ann", false},
        PermissionCase{"no self invite", "Invite", "Mira", "Mira", false}));

TEST(GuildRecordTest, TheMasterAloneMayTerminateAndTheFullGuildInvitesNobody) {
    Guild alone = MakeGuild("Wolves", {{"Mira", GuildRank::Master}});
    EXPECT_TRUE(alone.CanTerminate("Mira"));
    EXPECT_FALSE(alone.CanTerminate("Vik"));
    EXPECT_EQ(alone.master(), "Mira");
    Guild full = alone;
    // Counting starts at 1 because Mira already takes a place, so the list ends at exactly
    // Capacity. The rank is left out and takes its default.
    for (size_t i = 1; i < GuildSystem::Capacity; ++i) full.members->push_back({"M" + std::to_string(i), 1, false});
    EXPECT_FALSE(full.CanInvite("Mira", "Late"));
    // Requester and target are the same as before, so the one free place alone explains the
    // changed answer.
    full.members->pop_back();
    EXPECT_TRUE(full.CanInvite("Mira", "Late"));
    EXPECT_EQ(Guild::Empty().master(), "");
    // The empty name equals what master() returns for this record, yet it must not pass as a
    // member.
    EXPECT_FALSE(Guild::Empty().CanLeave(""));
    EXPECT_STREQ(GuildRankName(GuildRank::Vice), "Vice");
}

// ---- the commands ----

class PlayerGuildTest : public PlayerTest {
protected:
    // The PlayerTest base is complete by the time this runs, so the harness can already spawn the
    // NPC that the reference is bound to. It stands 2 from the origin, where AtTheManager puts
    // players by default.
    PlayerGuildTest() : manager(SpawnManager({2, 0, 0})) {}

    // The guild manager of the town: an NPC offering guild management.
    Npc& SpawnManager(Vector3 at) {
        auto npc = std::make_unique<Npc>();
        npc->SetName("Guildmaster");
        npc->_healthMax = {500, 0};
        npc->offersGuildManagement = true;
        // Ownership moves to the world here and `npc` is empty afterwards, so callers work with
        // the returned reference.
        Npc& added = static_cast<Npc&>(h.world.Spawn(std::move(npc), at));
        h.Step();
        return added;
    }

    GuildSystem& guilds() { return h.world.guilds(); }

    // A player at `at` with `gold`, targeting the guild manager.
    Player& AtTheManager(const std::string& name, int64_t gold, Vector3 at = {}) {
        Player& p = SpawnPlayer(name, at);
        p.SetGold(gold);
        // Creating and terminating a guild both need the manager as the target. Join later
        // replaces it with the invitee.
        p.SetTarget(&manager);
        return p;
    }

    // Mira founds Wolves; each other name joins through an invitation, Vik then is made Vice.
    Player& Found(const std::string& master = "Mira") {
        // Exactly the creation price, so the founder is left with 0 gold and has to be given more
        // before another purchase.
        Player& p = AtTheManager(master, 100);
        p.CmdCreateGuild("Wolves");
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // reference, so a failure is recorded and the test runs on.
        EXPECT_TRUE(p.InGuild());
        return p;
    }
    // Takes one invitation from sending to acceptance. The inviter needs the rank to invite, and
    // the invitee has to be within reach and without a guild. Afterwards the inviter still targets
    // the invitee.
    void Join(Player& inviter, Player& invitee) {
        inviter.SetTarget(&invitee);
        // An earlier invitation by the same player may still hold its wait. Without this step the
        // second of two Join calls in a row would be refused.
        h.clock.Advance(inviter.guildInviteWaitSeconds);
        inviter.CmdGuildInviteTarget();
        invitee.CmdGuildInviteAccept();
        // A failed ASSERT leaves Join only; the test that called it carries on.
        ASSERT_TRUE(invitee.InGuild()) << invitee.name();
    }
    // Reads the registry, not a player's copy, and keeps the order of joining, giving entries such
    // as "Mira:Master". A guild that does not exist gives an empty list.
    std::vector<std::string> Members() {
        std::vector<std::string> names;
        auto it = guilds().guilds.find("Wolves");
        if (it != guilds().guilds.end())
            for (const GuildMember& m : *it->second.members) names.push_back(m.name + ":" + GuildRankName(m.rank));
        return names;
    }

    Npc& manager;
};

// Two flags are needed because refusals differ: a bad or taken name is answered with a line, while
// too little gold is refused in silence, so the row with 99 gold expects neither.
struct CreateCase {
    const char* name;
    std::string guildName;
    int64_t gold;
    bool created;
    bool answered;  // "Guild name invalid!"
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

// PlayerGuildTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GuildCreateTest : public PlayerGuildTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(GuildCreateTest, ANewGuildCostsTheCreationPriceOnlyWhenItIsMade) {
    const CreateCase& c = GetParam();
    Player& other = AtTheManager("Otto", 500, {-1, 0, 0});
    other.CmdCreateGuild("Taken");
    // The row "existing guild" means nothing unless Otto's guild holds the name, so a failure here
    // ends the test.
    ASSERT_TRUE(other.InGuild());

    Player& p = AtTheManager("Ayla", c.gold);
    p.CmdCreateGuild(c.guildName);
    EXPECT_EQ(p.InGuild(), c.created);
    // A valid name with 500 gold leaves 400; a refusal leaves the sum as it was, whatever the
    // reason.
    EXPECT_EQ(p.gold(), c.created ? c.gold - GuildSystem::CreationPrice : c.gold);
    // The emptiness test has to come first, since back() on an empty container is undefined.
    // Comparing with the flag also checks that the other rows do not give this answer.
    EXPECT_EQ(!p.infoLines.empty() && p.infoLines.back() == "Guild name invalid!", c.answered);
    if (!c.created) return;
    const Guild& g = p.guild.get();
    EXPECT_EQ(g.name, std::optional<std::string>(c.guildName));
    // An engaged optional holding an empty string, which does not compare equal to an absent
    // notice.
    EXPECT_EQ(g.notice, std::optional<std::string>(""));
    ASSERT_EQ(g.MemberCount(), 1u);
    EXPECT_EQ((*g.members)[0], (GuildMember{"Ayla", p.level, true, GuildRank::Master}));
    // The founder's copy and the registry entry have to agree in every compared field, not just in
    // the name.
    EXPECT_EQ(guilds().guilds.at(c.guildName), g);
}

// Sixteen characters pass and seventeen do not. Wolves_2 shows that digits and the underscore are
// accepted, while a space, a hyphen and a non-ASCII letter are refused. The rows with 99 and 100
// gold lie on either side of the price.
INSTANTIATE_TEST_SUITE_P(
    Table, GuildCreateTest,
    ::testing::Values(CreateCase{"valid", "Wolves_2", 500, true, false},
                      CreateCase{"sixteen characters", "ABCDEFGHIJKLMNOP", 500, true, false},
                      CreateCase{"seventeen characters", "ABCDEFGHIJKLMNOPQ", 500, false, true},
                      CreateCase{"empty", "", 500, false, true},
                      CreateCase{"space", "Two Words", 500, false, true},
                      CreateCase{"hyphen", "Half-Moon", 500, false, true},
                      CreateCase{"not ascii", "Wölfe", 500, false, true},
                      CreateCase{"existing guild", "Taken", 500, false, true},
                      CreateCase{"99 gold", "Wolves", 99, false, false},
                      CreateCase{"100 gold leaves 0", "Wolves", 100, true, false}));

TEST_F(PlayerGuildTest, CreationNeedsLifeNoGuildAndAManagerWithinReach) {
    // Spawned like the manager and then stripped of its offer. Else stands 1 away from it, so the
    // flag is what refuses her, not the distance.
    Npc& merchant = SpawnManager({-2, 0, 2});
    merchant.offersGuildManagement = false;
    Player& elsewhere = AtTheManager("Else", 500, {-1, 0, 2});
    elsewhere.SetTarget(&merchant);
    elsewhere.CmdCreateGuild("AtTheMerchant");
    // Far has the gold and the right target but stands 18 from the manager, which leaves distance
    // as the ground for refusal.
    Player& far = AtTheManager("Far", 500, {20, 0, 0});
    far.CmdCreateGuild("FarAway");
    Player& untargeted = AtTheManager("Nora", 500, {-1, 0, 0});
    untargeted.SetTarget(nullptr);
    untargeted.CmdCreateGuild("NoTarget");
    Player& dead = AtTheManager("Dead", 500, {1, 0, 1});
    // Close to the manager, with gold and the right target, so zero health is what stops this one.
    dead.SetHealth(0);
    dead.CmdCreateGuild("Ghosts");
    for (Player* p : {&elsewhere, &far, &untargeted, &dead}) {
        EXPECT_FALSE(p->InGuild()) << p->name();
        EXPECT_EQ(p->gold(), 500) << p->name();
        EXPECT_TRUE(p->infoLines.empty()) << p->name();
    }
    Player& twice = Found();
    // Founding used up her 100 gold. Without a refill the second creation could fail for lack of
    // gold and hide the check for an existing guild.
    twice.SetGold(500);
    twice.CmdCreateGuild("Second");
    EXPECT_EQ(*twice.guild.get().name, "Wolves");
    EXPECT_EQ(twice.gold(), 500);
    EXPECT_EQ(guilds().guilds.count("Second"), 0u);
}

TEST_F(PlayerGuildTest, InvitationsJoinMembersAndReachEveryOnlineMember) {
    Player& mira = Found();
    Player& ann = SpawnPlayer("Ann", {1, 0, 0});
    mira.SetTarget(&ann);
    mira.CmdGuildInviteTarget();
    EXPECT_EQ(ann.guildInviteFrom.get(), "Mira");
    // A sent invitation starts the wait at once, before the invitee has answered.
    EXPECT_DOUBLE_EQ(mira.nextRiskyActionTime.get(), mira.Now() + mira.guildInviteWaitSeconds);
    ann.CmdGuildInviteAccept();
    EXPECT_EQ(ann.guildInviteFrom.get(), "");
    EXPECT_EQ(Members(), (std::vector<std::string>{"Mira:Master", "Ann:Member"}));
    EXPECT_EQ(mira.guild.get(), ann.guild.get());

    // Too soon after the last one, too far away, or a target already in a guild: nothing.
    Player& bo = SpawnPlayer("Bo", {1, 0, 1});
    mira.SetTarget(&bo);
    mira.CmdGuildInviteTarget();
    EXPECT_EQ(bo.guildInviteFrom.get(), "");
    // The wait is over from here on, so the next refusal comes from the distance.
    h.clock.Advance(mira.guildInviteWaitSeconds);
    bo.Warp({30, 0, 0});
    mira.CmdGuildInviteTarget();
    EXPECT_EQ(bo.guildInviteFrom.get(), "");
    mira.SetTarget(&ann);
    mira.CmdGuildInviteTarget();
    EXPECT_EQ(ann.guildInviteFrom.get(), "");
    // A Member may not invite; a decline clears the invitation.
    bo.Warp({1, 0, 1});
    ann.SetTarget(&bo);
    ann.CmdGuildInviteTarget();
    EXPECT_EQ(bo.guildInviteFrom.get(), "");
    mira.SetTarget(&bo);
    // The clock has not moved since the refused tries at Bo and Ann, so this success also shows
    // that a refused invitation starts no new wait.
    mira.CmdGuildInviteTarget();
    EXPECT_EQ(bo.guildInviteFrom.get(), "Mira");
    bo.CmdGuildInviteDecline();
    EXPECT_EQ(bo.guildInviteFrom.get(), "");
    // The decline has removed the invitation, so accepting has nothing left to act on.
    bo.CmdGuildInviteAccept();
    EXPECT_FALSE(bo.InGuild());
}

TEST_F(PlayerGuildTest, AnInvitationAcceptedAfterTheInviterWasDemotedDoesNothing) {
    Player& mira = Found();
    Player& vik = SpawnPlayer("Vik", {1, 0, 0});
    Join(mira, vik);
    mira.CmdGuildPromote("Vik");
    Player& ann = SpawnPlayer("Ann", {1, 0, 1});
    vik.SetTarget(&ann);
    h.clock.Advance(vik.guildInviteWaitSeconds);
    vik.CmdGuildInviteTarget();
    ASSERT_EQ(ann.guildInviteFrom.get(), "Vik");
    // Vik was a Vice when he invited and is a Member when Ann answers. The inviter's right is
    // judged again on acceptance.
    mira.CmdGuildDemote("Vik");
    ann.CmdGuildInviteAccept();
    EXPECT_FALSE(ann.InGuild());
    // The invitation is used up even though it led to nothing.
    EXPECT_EQ(ann.guildInviteFrom.get(), "");
    EXPECT_EQ(Members(), (std::vector<std::string>{"Mira:Master", "Vik:Member"}));
}

TEST_F(PlayerGuildTest, TheFiftyFirstMemberIsNotAddedAndALateAcceptanceDoesNothing) {
    Player& mira = Found();
    Player& ann = SpawnPlayer("Ann", {1, 0, 0});
    mira.SetTarget(&ann);
    mira.CmdGuildInviteTarget();
    // Offline members fill the guild meanwhile.
    Guild g = guilds().guilds.at("Wolves");
    while (g.MemberCount() < GuildSystem::Capacity) g.members->push_back({"Off" + std::to_string(g.MemberCount())});
    // `g` is a copy, so the added members count only once it is handed to the guild system, which
    // puts it in the registry.
    guilds().BroadcastChanges(g);
    ann.CmdGuildInviteAccept();
    EXPECT_FALSE(ann.InGuild());
    EXPECT_EQ(ann.guildInviteFrom.get(), "");
    // Calling the guild system directly shows that the limit holds there too and does not rest on
    // the player's command.
    EXPECT_FALSE(guilds().AddToGuild("Wolves", "Mira", "Ann", 1));
    EXPECT_EQ(guilds().guilds.at("Wolves").MemberCount(), GuildSystem::Capacity);
    // With one place free the fiftieth joins.
    g.members->pop_back();
    guilds().BroadcastChanges(g);
    EXPECT_TRUE(guilds().AddToGuild("Wolves", "Mira", "Ann", 1));
    EXPECT_EQ(guilds().guilds.at("Wolves").MemberCount(), GuildSystem::Capacity);
}

TEST_F(PlayerGuildTest, RanksKicksAndLeavingByCommand) {
    Player& mira = Found();
    Player& vik = SpawnPlayer("Vik", {1, 0, 0});
    Player& ann = SpawnPlayer("Ann", {1, 0, 1});
    Player& bo = SpawnPlayer("Bo", {1, 0, -1});
    Join(mira, vik);
    Join(mira, ann);
    Join(mira, bo);
    mira.CmdGuildPromote("Vik");
    mira.CmdGuildPromote("Vik");  // never a second master
    EXPECT_EQ(Members(), (std::vector<std::string>{"Mira:Master", "Vik:Vice", "Ann:Member", "Bo:Member"}));

    // Untrusted names: another spelling, a stranger, the master itself.
    vik.CmdGuildKick("ann");
    vik.CmdGuildKick("Nobody");
    vik.CmdGuildKick("Mira");
    vik.CmdGuildPromote("Ann");
    ann.CmdGuildKick("Bo");
    // One comparison covers the five commands above: a list equal to the earlier one means that
    // none of them took effect.
    EXPECT_EQ(Members(), (std::vector<std::string>{"Mira:Master", "Vik:Vice", "Ann:Member", "Bo:Member"}));

    vik.CmdGuildKick("Ann");
    EXPECT_FALSE(ann.InGuild());
    // A kicked player's copy goes back to the empty record instead of keeping the old member list.
    EXPECT_EQ(ann.guild.get(), Guild::Empty());
    bo.CmdLeaveGuild();
    EXPECT_FALSE(bo.InGuild());
    mira.CmdLeaveGuild();
    EXPECT_TRUE(mira.InGuild());
    EXPECT_EQ(Members(), (std::vector<std::string>{"Mira:Master", "Vik:Vice"}));
    // Vik took no part in the last changes, yet his copy has to follow them.
    EXPECT_EQ(vik.guild.get(), mira.guild.get());
}

struct NoticeCase {
    const char* name;
    std::string requester;  // Mira (master), Vik (vice) or Ann (member)
    std::string notice;
    bool accepted;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class GuildNoticeTest : public PlayerGuildTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(GuildNoticeTest, TheNoticeTakesThirtyCharactersFromAViceOrTheMaster) {
    const NoticeCase& c = GetParam();
    Player& mira = Found();
    Player& vik = SpawnPlayer("Vik", {1, 0, 0});
    Player& ann = SpawnPlayer("Ann", {1, 0, 1});
    Join(mira, vik);
    Join(mira, ann);
    mira.CmdGuildPromote("Vik");
    // A requester other than Mira or Vik falls through to Ann.
    Player& p = c.requester == "Mira" ? mira : c.requester == "Vik" ? vik : ann;
    // Mira's invitations started a wait; moving the clock keeps it from deciding the outcome.
    h.clock.Advance(10);
    const double before = p.nextRiskyActionTime.get();
    p.CmdSetGuildNotice(c.notice);
    // Read from Ann's copy, so the accepted rows also check that the text reaches a member who did
    // not write it. A refusal leaves the empty notice from the creation.
    EXPECT_EQ(ann.guild.get().notice, std::optional<std::string>(c.accepted ? c.notice : ""));
    // A refused notice must not cost the player a wait.
    EXPECT_DOUBLE_EQ(p.nextRiskyActionTime.get(), c.accepted ? p.Now() + GuildSystem::NoticeWaitSeconds : before);
}

INSTANTIATE_TEST_SUITE_P(Table, GuildNoticeTest,
                         ::testing::Values(NoticeCase{"master", "Mira", "Hunt at dawn", true},
                                           NoticeCase{"vice", "Vik", "Hunt at dusk", true},
                                           NoticeCase{"member", "Ann", "Hunt never", false},
                                           NoticeCase{"thirty", "Mira", std::string(30, 'a'), true},
                                           NoticeCase{"thirty-one", "Mira", std::string(31, 'a'), false}));

TEST_F(PlayerGuildTest, AfterANoticeTheNextOneWaitsFiveSeconds) {
    Player& mira = Found();
    mira.CmdSetGuildNotice("first");
    h.clock.Advance(GuildSystem::NoticeWaitSeconds - 0.5);
    mira.CmdSetGuildNotice("too soon");
    EXPECT_EQ(mira.guild.get().notice, std::optional<std::string>("first"));
    // The clock now stands at the exact end of the wait, which is enough. The refused try half a
    // second earlier has not extended it.
    h.clock.Advance(0.5);
    mira.CmdSetGuildNotice("second");
    EXPECT_EQ(mira.guild.get().notice, std::optional<std::string>("second"));
}

TEST_F(PlayerGuildTest, TheMasterTerminatesAloneAtTheManagerAndNeverWithASecondMember) {
    Player& mira = Found();
    Player& ann = SpawnPlayer("Ann", {1, 0, 1});
    Join(mira, ann);
    // Join left Mira targeting Ann. With the manager targeted again, the second member is what
    // prevents the termination.
    mira.SetTarget(&manager);
    mira.CmdTerminateGuild();
    EXPECT_TRUE(mira.InGuild());
    EXPECT_EQ(guilds().guilds.count("Wolves"), 1u);
    mira.CmdGuildKick("Ann");
    // Away from the manager: refused.
    mira.SetTarget(&ann);
    mira.CmdTerminateGuild();
    EXPECT_TRUE(mira.InGuild());
    mira.SetTarget(&manager);
    mira.CmdTerminateGuild();
    EXPECT_FALSE(mira.InGuild());
    EXPECT_EQ(guilds().guilds.count("Wolves"), 0u);
    // The name is free again.
    mira.SetGold(100);
    mira.CmdCreateGuild("Wolves");
    EXPECT_TRUE(mira.InGuild());
}

TEST_F(PlayerGuildTest, AMemberIsOnlineWhileItsPlayerIsInTheWorld) {
    Player& mira = Found();
    Player& ann = SpawnPlayer("Ann", {1, 0, 1});
    Join(mira, ann);
    // `ann` must not be used after this, as it refers to the player being removed.
    h.objects.Destroy(ann.id());
    h.Step();
    const Guild& g = mira.guild.get();
    // Leaving the world does not end a membership: Ann keeps her place at index 1 and only her
    // online flag changes.
    ASSERT_EQ(g.MemberCount(), 2u);
    EXPECT_FALSE((*g.members)[1].online);
    EXPECT_TRUE((*g.members)[0].online);
    // Back in the world with the record a load takes from the registry.
    Player& again = SpawnPlayer("Ann", {1, 0, 1}, [&](Player& p) { p.guild = guilds().guilds.at("Wolves"); });
    EXPECT_TRUE((*mira.guild.get().members)[1].online);
    EXPECT_EQ(again.guild.get(), mira.guild.get());
}

TEST_F(PlayerGuildTest, AGuildNotSavedYetKeepsItsNameAgainstASecondCreation) {
    // No store: the registry alone knows Wolves, and that is enough to refuse it.
    Found();
    // Rival has the full price and the manager as target, so the taken name is the ground for
    // refusal.
    Player& rival = AtTheManager("Rival", 100, {1, 0, 1});
    rival.CmdCreateGuild("Wolves");
    EXPECT_FALSE(rival.InGuild());
    EXPECT_EQ(rival.gold(), 100);
    // The refused creation must not have replaced the existing entry either.
    EXPECT_EQ(guilds().guilds.at("Wolves").master(), "Mira");
}

}  // namespace
}  // namespace dm
