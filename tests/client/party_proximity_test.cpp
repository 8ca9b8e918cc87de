// Party proximity with the real replication and interest grid: the members in proximity of a player
// are those whose clients observe it, and they are the ones who share its kills' experience and the gold
// it loots. Three clients over in-process links; one of them stands out of view until it walks over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "replication_fixture.h"

namespace dm::test {
namespace {

class PartyProximityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShareGround(300, 40, {&server.world}));
        server.UseInterest({.visRange = 30, .visUpdateInterval = 0.1});
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(JoinLocally(server, clients[i], i + 1));
        for (auto& [connection, player] : server.players) heroes.push_back(player);
        ASSERT_EQ(heroes.size(), 3u);
        std::sort(heroes.begin(), heroes.end(), [](Player* a, Player* b) { return a->name() < b->name(); });
        heroes[2]->Warp({200, 0, 0});  // ten cells of 10 away: nobody there sees the others
        Settle();
        // Hero1 is the master; Hero3 joins through Hero2's invitation.
        heroes[0]->CmdPartyInvite("Hero2");
        heroes[1]->CmdPartyInviteAccept();
        heroes[1]->CmdPartyInvite("Hero3");
        heroes[2]->CmdPartyInviteAccept();
        ASSERT_EQ(heroes[2]->party.get().MemberCount(), 3);
    }
    // Frames until every object's observers were rebuilt from where the players stand now.
    void Settle() {
        for (int i = 0; i < 20; ++i) PumpOnce();
    }
    void PumpOnce() {
        server.net.Poll();
        server.Frame();
        for (ClientSide& c : clients) {
            c.net.Poll();
            c.Frame();
        }
    }
    // A corpse holding `gold`, once the players' observers are settled (its death rolled its own loot).
    Monster& DeadWolf(Vector3 at, int64_t gold) {
        Monster& wolf = server.Make(kWolf, at);
        wolf._health.Assign(0);
        Settle();
        wolf.SetGold(gold);
        return wolf;
    }

    ServerSide server;
    ClientSide clients[3];
    std::vector<TestPlayer*> heroes;
};

TEST_F(PartyProximityTest, TheMembersWhoseClientsObserveThePlayerAreInProximity) {
    EXPECT_EQ(heroes[0]->GetPartyMembersInProximity(), (std::vector<Player*>{heroes[0], heroes[1]}));
    EXPECT_EQ(heroes[2]->GetPartyMembersInProximity(), std::vector<Player*>{heroes[2]}) << "itself, alone";
    heroes[2]->Warp({3, 0, 0});
    Settle();
    EXPECT_EQ(heroes[0]->GetPartyMembersInProximity(), (std::vector<Player*>{heroes[0], heroes[1], heroes[2]}));
    // A player who left the party is nobody's member in proximity, however near.
    heroes[1]->CmdPartyLeave();
    EXPECT_EQ(heroes[0]->GetPartyMembersInProximity(), (std::vector<Player*>{heroes[0], heroes[2]}));
    EXPECT_TRUE(heroes[1]->GetPartyMembersInProximity().empty());
}

TEST_F(PartyProximityTest, AKillSharesExperienceAmongTheMembersInProximityOnly) {
    Monster& wolf = server.Make(kWolf, {2, 0, 1});
    wolf.rewardExperience = 90;
    wolf.rewardSkillExperience = 20;
    wolf.level.Assign(1);
    Settle();
    heroes[0]->DealDamageAt(wolf, 1000);
    // Two in proximity: 45 each, plus N(0.1 x 45) = 4 (halves to even); skill: 10 + 1.
    EXPECT_EQ(heroes[0]->experience(), 49);
    EXPECT_EQ(heroes[1]->experience(), 49);
    EXPECT_EQ(heroes[2]->experience(), 0) << "out of view";
    EXPECT_EQ(heroes[1]->skillExperience.get(), 11);
    // The share reaches the member's own client.
    ASSERT_TRUE(PumpUntil(server, {&clients[0], &clients[1], &clients[2]}, [&] {
        auto* copy = clients[1].Copy<Player>(heroes[1]->id());
        return copy && copy->experience() == 49;
    }));
}

TEST_F(PartyProximityTest, LootedGoldIsSharedRoundedUpAmongTheMembersInProximity) {
    heroes[2]->Warp({3, 0, 0});
    Monster& wolf = DeadWolf({2, 0, 1}, 100);
    heroes[0]->SetTarget(&wolf);
    heroes[0]->CmdTakeLootGold();
    // ceil(100 / 3) in single precision: each gets 34, 102 in all.
    for (Player* hero : heroes) EXPECT_EQ(hero->gold(), 34) << hero->name();
    EXPECT_EQ(wolf.gold(), 0);
}

TEST_F(PartyProximityTest, WithoutTheGoldShareTheLooterTakesItAll) {
    heroes[0]->CmdPartySetGoldShare(false);
    Monster& wolf = DeadWolf({2, 0, 1}, 100);
    heroes[0]->SetTarget(&wolf);
    heroes[0]->CmdTakeLootGold();
    EXPECT_EQ(heroes[0]->gold(), 100);
    EXPECT_EQ(heroes[1]->gold(), 0);
    EXPECT_EQ(wolf.gold(), 0);
}

}  // namespace
}  // namespace dm::test
