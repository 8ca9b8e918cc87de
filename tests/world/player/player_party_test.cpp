// Parties through the players' commands: invitations and their refusals, accepting into a full party,
// leaving, kicking, dismissal, the disconnect rule and the shares. Proximity here is a player's own
// client only (no networking layer); the observers of the interest grid are tested with the real
// replication in tests/client.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "player_fixture.h"
#include "world/party_system.h"

namespace dm::test {
namespace {

// Drives parties through the commands of several players in one world and compares each player's
// own party record with the one the party system keeps. The usual path is an invitation by name,
// which waits on the invitee, then an acceptance, which forms a party or joins the inviter's. Join
// and PartyOf run that path for tests that need a finished party, and step the clock past the
// inviter's wait before each invitation. The helpers are public because the case tables hold
// lambdas that call them from outside the class.
class PartyTest : public PlayerTest {
public:
    using PlayerTest::SpawnPlayer;
    PartySystem& parties() { return h.world.parties(); }
    // `inviter` invites `invitee`, who accepts; the inviter's wait is stepped over first.
    void Join(Player& inviter, Player& invitee) {
        // The extra 0.1 carries the clock past the end of the wait, since an invitation sent too
        // soon is refused. The step moves time for the whole world, not just for this inviter.
        h.StepFor(inviter.partyInviteWaitSeconds + 0.1);
        inviter.CmdPartyInvite(invitee.name());
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on without the party it expected.
        ASSERT_EQ(invitee.partyInviteFrom.get(), inviter.name());
        invitee.CmdPartyInviteAccept();
        ASSERT_TRUE(invitee.InParty());
    }
    // Players named P1 ... Pn, with P1 the master of a party of all of them (n of at least 2).
    std::vector<Player*> PartyOf(int n) {
        std::vector<Player*> players;
        // The players stand one unit apart along x, P1 at 1, P2 at 2 and so on, in the order of
        // the returned list.
        for (int i = 1; i <= n; ++i) players.push_back(&SpawnPlayer("P" + std::to_string(i), {float(i), 0, 0}));
        // P1 sends every invitation, which makes it the master at the first join. With n of 1 this
        // loop would not run and there would be no party, hence the minimum of 2.
        for (int i = 1; i < n; ++i) Join(*players[0], *players[i]);
        return players;
    }
    static std::vector<std::string> Members(const Player& p) {
        // A player without a party has no member list at all; this turns that into an empty one.
        // The result is a copy, so it does not follow later changes.
        return p.party.get().members.value_or(std::vector<std::string>{});
    }
};

// ---- invitations ----

struct InviteCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    std::string name;
    std::string invitee;                       // the name the command carries
    // Prepares the reason for the refusal just before the command; left empty where the name alone
    // is the reason.
    std::function<void(PartyTest&, Player& sender, Player& bram)> before;
};

class PartyInviteRefusalTest : public PartyTest, public ::testing::WithParamInterface<InviteCase> {};

TEST_P(PartyInviteRefusalTest, ChangesNothing) {
    Player& ayla = SpawnPlayer("Ayla");
    Player& bram = SpawnPlayer("Bram", {2, 0, 0});
    // Steps past any wait first, so a row is not refused for being too early unless its own setup
    // asks for that.
    h.StepFor(ayla.partyInviteWaitSeconds + 0.1);
    if (GetParam().before) GetParam().before(*this, ayla, bram);
    // Both values are read after the row's setup, which may itself change them, so the comparison
    // covers the command alone.
    const double wait = ayla.nextRiskyActionTime.get();
    const std::string pending = bram.partyInviteFrom.get();
    ayla.CmdPartyInvite(GetParam().invitee);
    EXPECT_EQ(bram.partyInviteFrom.get(), pending);
    // Matters for the row where Ayla names herself: she must not end up with an invitation of her
    // own.
    EXPECT_EQ(ayla.partyInviteFrom.get(), "");
    EXPECT_EQ(ayla.nextRiskyActionTime.get(), wait) << "a refused invitation costs no wait";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartyInviteRefusalTest,
    ::testing::Values(
        InviteCase{"Itself", "Ayla", {}}, InviteCase{"AnUnknownName", "Nobody", {}},
        InviteCase{"ADifferentlyCasedName", "bram", {}}, InviteCase{"AnEmptyName", "", {}},
        InviteCase{"TooSoon", "Bram", [](PartyTest&, Player& a, Player&) { a.nextRiskyActionTime = a.Now() + 1; }},
        InviteCase{"AnInviteeInAParty", "Bram",
                   [](PartyTest& t, Player& a, Player& b) {
                       Player& cato = t.SpawnPlayer("Cato", {4, 0, 0});
                       // Bram invites Cato here, so the invitee is already the master of a party
                       // when Ayla's invitation arrives.
                       t.Join(b, cato);
                       // Clears Ayla's wait, so that Bram's party is what causes the refusal.
                       a.nextRiskyActionTime = 0;
                   }},
        InviteCase{"FromAFullParty", "Bram",
                   [](PartyTest& t, Player& a, Player&) {
                       // Ayla counts as a member, so Capacity - 1 joins fill the party.
                       for (int i = 1; i < Party::Capacity; ++i) t.Join(a, t.SpawnPlayer("M" + std::to_string(i)));
                       ASSERT_TRUE(a.party.get().IsFull());
                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(PartyTest, AnInvitationWaitsForAcceptanceAndMakesTheInviterWait) {
    Player& ayla = SpawnPlayer("Ayla");
    Player& bram = SpawnPlayer("Bram", {2, 0, 0});
    Player& cato = SpawnPlayer("Cato", {4, 0, 0});
    log::LogCapture capture;
    ayla.CmdPartyInvite("Bram");
    EXPECT_EQ(bram.partyInviteFrom.get(), "Ayla");
    // No step runs between the command and this line, so Now() is still the time at which the wait
    // was set.
    EXPECT_DOUBLE_EQ(ayla.nextRiskyActionTime.get(), ayla.Now() + ayla.partyInviteWaitSeconds);
    EXPECT_TRUE(capture.Contains("Ayla invited Bram to party"));
    EXPECT_FALSE(bram.InParty()) << "nothing is formed before the answer";

    ayla.CmdPartyInvite("Cato");  // within the wait
    EXPECT_EQ(cato.partyInviteFrom.get(), "");
    // Another's invitation replaces the pending one; declining clears it.
    cato.CmdPartyInvite("Bram");
    // Cato can invite at once although Ayla cannot: the wait belongs to the player who invited,
    // and Cato's refused invitation never reached him.
    EXPECT_EQ(bram.partyInviteFrom.get(), "Cato");
    bram.CmdPartyInviteDecline();
    EXPECT_EQ(bram.partyInviteFrom.get(), "");
    // Accepting with no invitation pending is harmless and must not bring back either of the
    // earlier two.
    bram.CmdPartyInviteAccept();
    EXPECT_FALSE(bram.InParty()) << "nothing to accept any more";
}

TEST_F(PartyTest, AcceptingFormsAPartyWithTheInviterAsMasterAndBothSharesOn) {
    Player& ayla = SpawnPlayer("Ayla");
    Player& bram = SpawnPlayer("Bram", {2, 0, 0});
    log::LogCapture capture;
    ayla.CmdPartyInvite("Bram");
    bram.CmdPartyInviteAccept();
    const Party& party = ayla.party.get();
    // Each test has its own world, so its first party gets id 1.
    EXPECT_EQ(party.partyId, 1);
    EXPECT_EQ(Members(ayla), (std::vector<std::string>{"Ayla", "Bram"}));
    EXPECT_TRUE(party.shareExperience);
    EXPECT_TRUE(party.shareGold);
    // Every member carries a full record of the party and the party system holds another. All of
    // them have to agree after each change, so a change must reach every one.
    EXPECT_EQ(bram.party.get(), party);
    EXPECT_EQ(bram.partyInviteFrom.get(), "");
    ASSERT_NE(parties().Find(1), nullptr);
    EXPECT_EQ(*parties().Find(1), party);
    EXPECT_TRUE(capture.Contains("Ayla formed a new party with Bram"));
}

TEST_F(PartyTest, AnInvitationFromAnOfflineInviterIsClearedWithoutAParty) {
    Player& ayla = SpawnPlayer("Ayla");
    Player& bram = SpawnPlayer("Bram", {2, 0, 0});
    ayla.CmdPartyInvite("Bram");
    // Ayla's object is gone after this and the step, so the reference must not be used again.
    // Bram's invitation remains, because it holds her name and not the object.
    h.objects.Destroy(ayla.id());
    h.Step();
    bram.CmdPartyInviteAccept();
    EXPECT_FALSE(bram.InParty());
    EXPECT_EQ(bram.partyInviteFrom.get(), "");
    EXPECT_TRUE(parties().parties().empty());
}

TEST_F(PartyTest, AMemberWhoIsNotMasterInvitesIntoTheExistingParty) {
    std::vector<Player*> p = PartyOf(2);
    Player& cato = SpawnPlayer("Cato", {5, 0, 0});
    // P2 is a member but not the master. Cato is added at the end of the existing list, behind P1
    // and P2, and the single party counted below shows that no second one was formed.
    Join(*p[1], cato);
    EXPECT_EQ(Members(cato), (std::vector<std::string>{"P1", "P2", "Cato"}));
    EXPECT_EQ(p[0]->party.get(), cato.party.get());
    EXPECT_EQ(parties().parties().size(), 1u);
}

TEST_F(PartyTest, TwoInviteesOfASevenMemberPartyTheSecondAcceptanceDoesNothing) {
    std::vector<Player*> p = PartyOf(7);
    Player& hana = SpawnPlayer("Hana", {9, 0, 0});
    Player& ivo = SpawnPlayer("Ivo", {10, 0, 0});
    // P1 sent the last invitation while the party was built, so its wait has to run out first.
    h.StepFor(3.1);
    p[0]->CmdPartyInvite("Hana");
    // A second inviter is needed because P1 has just started a new wait. Both invitations go out
    // while there are 7 members, so both are valid when sent although only one place is left.
    p[1]->CmdPartyInvite("Ivo");
    ASSERT_EQ(ivo.partyInviteFrom.get(), "P2");
    log::LogCapture capture;
    hana.CmdPartyInviteAccept();
    // 7 members and Hana make the full 8, so room has to be checked again at acceptance and not
    // only when the invitation is sent.
    EXPECT_EQ(p[0]->party.get().MemberCount(), Party::Capacity);
    EXPECT_TRUE(capture.Contains("Hana was added to party 1"));
    ivo.CmdPartyInviteAccept();
    EXPECT_FALSE(ivo.InParty());
    EXPECT_EQ(ivo.partyInviteFrom.get(), "") << "the invitation is used up";
    EXPECT_EQ(parties().Find(1)->MemberCount(), Party::Capacity);
    for (Player* member : p) EXPECT_EQ(member->party.get(), *parties().Find(1));
}

// ---- leaving, kicking, dismissal ----

TEST_F(PartyTest, AMemberLeavingAPartyOfTwoEndsItForBoth) {
    std::vector<Player*> p = PartyOf(2);
    log::LogCapture capture;
    // One leaving out of two would leave a party of one, which is not kept: P1 loses its record
    // too and the party system forgets the party.
    p[1]->CmdPartyLeave();
    EXPECT_EQ(p[0]->party.get(), Party::Empty());
    EXPECT_EQ(p[1]->party.get(), Party::Empty());
    EXPECT_TRUE(parties().parties().empty());
    EXPECT_TRUE(capture.Contains("P2 left the party"));
}

TEST_F(PartyTest, TheMasterCannotLeaveButDismisses) {
    std::vector<Player*> p = PartyOf(3);
    // A copy, so it still holds the old state when the records are compared after the refused
    // commands.
    const Party before = p[0]->party.get();
    p[0]->CmdPartyLeave();
    EXPECT_EQ(p[0]->party.get(), before);
    p[1]->CmdPartyDismiss();  // not the master
    EXPECT_EQ(p[2]->party.get(), before);
    log::LogCapture capture;
    p[0]->CmdPartyDismiss();
    for (Player* member : p) EXPECT_EQ(member->party.get(), Party::Empty());
    EXPECT_TRUE(parties().parties().empty());
    EXPECT_TRUE(capture.Contains("P1 dismissed the party"));
}

struct KickCase {
    std::string name;
    // Index 0 is P1, the master; 1 and 2 are ordinary members.
    int requester;   // index into the party of three
    std::string member;
    std::vector<std::string> membersAfter;  // of the master's record; empty: the party ended
};

class PartyKickTest : public PartyTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(PartyKickTest, OnlyTheMasterKicksAnotherMember) {
    std::vector<Player*> p = PartyOf(3);
    const KickCase& c = GetParam();
    p[c.requester]->CmdPartyKick(c.member);
    EXPECT_EQ(Members(*p[0]), c.membersAfter);
    for (Player* member : p) {
        // The expected list also says who must be out, so the kicked player's own record is
        // checked along with those who stay.
        const bool in = std::find(c.membersAfter.begin(), c.membersAfter.end(), member->name()) != c.membersAfter.end();
        EXPECT_EQ(member->InParty(), in) << member->name();
    }
}

// Only the first row changes anything. The others pin that a member cannot kick, that the master
// cannot kick itself and that names are matched with their exact case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartyKickTest,
    ::testing::Values(KickCase{"ByTheMaster", 0, "P2", {"P1", "P3"}},
                      KickCase{"ByAMember", 1, "P3", {"P1", "P2", "P3"}},
                      KickCase{"TheMasterItself", 0, "P1", {"P1", "P2", "P3"}},
                      KickCase{"ADifferentlyCasedName", 0, "p2", {"P1", "P2", "P3"}},
                      KickCase{"AStranger", 0, "Nobody", {"P1", "P2", "P3"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PartyTest, KickingTheLastOtherMemberEndsTheParty) {
    std::vector<Player*> p = PartyOf(3);
    // Three members become two here, which is still a party; the next kick would leave P1 alone,
    // so it ends the party.
    p[0]->CmdPartyKick("P2");
    p[0]->CmdPartyKick("P3");
    for (Player* member : p) EXPECT_FALSE(member->InParty());
    EXPECT_TRUE(parties().parties().empty());
}

TEST_F(PartyTest, PartyIdsKeepIncreasingAfterPartiesEnd) {
    std::vector<Player*> p = PartyOf(2);
    EXPECT_EQ(p[0]->party.get().partyId, 1);
    p[0]->CmdPartyDismiss();
    // The roles are swapped: P2 invites this time and so becomes the master. The party gets id 2,
    // as the id of the dismissed party is not used again, and 3 is next.
    Join(*p[1], *p[0]);
    EXPECT_EQ(p[0]->party.get().partyId, 2);
    EXPECT_EQ(p[0]->party.get().master(), "P2");
    EXPECT_EQ(parties().nextPartyId(), 3);
}

// ---- the disconnect rule ----

TEST_F(PartyTest, TheMastersDisconnectDismissesThePartyForEveryone) {
    std::vector<Player*> p = PartyOf(3);
    // p[0] points to a destroyed object once the step has run, so only the other two are read
    // below.
    h.objects.Destroy(p[0]->id());
    h.Step();
    EXPECT_FALSE(p[1]->InParty());
    EXPECT_FALSE(p[2]->InParty());
    EXPECT_TRUE(parties().parties().empty());
}

TEST_F(PartyTest, AnotherMembersDisconnectOnlyRemovesThatMember) {
    std::vector<Player*> p = PartyOf(3);
    // P3 is not the master, and two members remain, enough for the party to go on under its id.
    h.objects.Destroy(p[2]->id());
    h.Step();
    EXPECT_EQ(Members(*p[0]), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(p[1]->party.get(), p[0]->party.get());
    // Back in the world, the character is in no party: parties are never restored.
    Player& again = SpawnPlayer("P3");
    EXPECT_FALSE(again.InParty());
    EXPECT_FALSE(parties().Find(1)->Contains("P3"));
}

// ---- shares ----

TEST_F(PartyTest, OnlyTheMasterSwitchesTheShares) {
    std::vector<Player*> p = PartyOf(2);
    // P2 is not the master, so both calls are ignored and the flags stay on.
    p[1]->CmdPartySetExperienceShare(false);
    p[1]->CmdPartySetGoldShare(false);
    EXPECT_TRUE(p[0]->party.get().shareExperience);
    EXPECT_TRUE(p[0]->party.get().shareGold);
    p[0]->CmdPartySetExperienceShare(false);
    // Read from P2's record although P1 gave the command, which shows that the change reaches the
    // other members. The two shares are separate: gold is still on here.
    EXPECT_FALSE(p[1]->party.get().shareExperience);
    EXPECT_TRUE(p[1]->party.get().shareGold);
    p[0]->CmdPartySetGoldShare(false);
    EXPECT_FALSE(p[1]->party.get().shareGold);
    EXPECT_EQ(*parties().Find(1), p[1]->party.get());
}

TEST_F(PartyTest, ExperienceSharingOffGivesTheKillerTheNormalRewardAndQuestCreditStaysShared) {
    std::vector<Player*> p = PartyOf(2);
    const auto& hunt = *ScriptableQuest::dict()->FindByName("WolfHunt");
    for (Player* member : p) member->quests.Add(Quest(hunt));
    // With sharing off, the kill pays P1 alone. The wolf is worth 30 experience and P1's
    // multiplier is 2, which gives the 60 below, while the 10 skill experience is not multiplied.
    p[0]->CmdPartySetExperienceShare(false);
    p[0]->expMultiplier = 2;
    Monster& wolf = SpawnMonster({2, 0, 0}, 1, 30, 10);
    // Far more damage than the wolf needs to die in one hit, so the reward is due right after this
    // call.
    p[0]->DealDamageAt(wolf, 1000);
    EXPECT_EQ(p[0]->experience(), 60) << "the solo reward, multiplier included";
    EXPECT_EQ(p[0]->skillExperience.get(), 10);
    EXPECT_EQ(p[1]->experience(), 0);
    EXPECT_EQ(p[0]->quests[0].progress, 1);
}

TEST_F(PartyTest, MembersCannotHurtEachOtherUntilTheyLeave) {
    // A party of three, so that P1 is still in a party with P3 once P2 has left; what counts is
    // being in the same party, not being in one.
    std::vector<Player*> p = PartyOf(3);
    const int32_t health = p[1]->health();
    log::LogCapture capture;
    p[0]->DealDamageAt(*p[1], 10);
    EXPECT_EQ(p[1]->health(), health);
    EXPECT_TRUE(capture.Contains("Cannot attack members of the same party!"));
    p[1]->CmdPartyLeave();
    p[0]->DealDamageAt(*p[1], 10);
    // Only a loss of health is required, with no exact amount.
    EXPECT_LT(p[1]->health(), health);
}

}  // namespace
}  // namespace dm::test
