// State that a player's template keeps for its owner (its purse and bags here): the owner's client gets it
// in the spawn and in every delta, the other clients that see the player get neither, and the state they
// share still reaches everyone.
#include <gtest/gtest.h>

#include "replication_fixture.h"

namespace dm::test {
namespace {

class OwnerOnlyReplicationTest : public testing::Test {
protected:
    void SetUp() override {
        server.playerTemplate = &kKeeper;
        ASSERT_TRUE(JoinLocally(server, first, 1));
        hero = PlayerNamed("Hero1");
        ASSERT_NE(hero, nullptr);
        // Rich before the second client joins, so that its spawn has something to leave out.
        hero->_gold = 40;
        hero->inventory.Add(ItemSlot{Item{}, 3});
        ASSERT_TRUE(JoinLocally(server, second, 2));
        ASSERT_TRUE(Pump([&] { return second.Copy(hero->id()) && first.Copy(PlayerNamed("Hero2")->id()); }));
    }

    TestPlayer* PlayerNamed(const std::string& name) {
        for (auto& [connection, player] : server.players)
            if (player->name() == name) return player;
        return nullptr;
    }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, {&first, &second}, done); }
    void Run(int frames) {
        PumpUntil(server, {&first, &second}, [&] { return frames-- == 0; });
    }

    ServerSide server;
    ClientSide first, second;
    TestPlayer* hero = nullptr;
};

TEST_F(OwnerOnlyReplicationTest, TheSpawnLeavesThePurseAndBagsOutForOthers) {
    auto* own = first.Copy<TestPlayer>(hero->id());
    auto* seen = second.Copy<TestPlayer>(hero->id());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(own->gold(), 40);
    ASSERT_EQ(own->inventory.size(), 1u);
    EXPECT_EQ(own->inventory[0].amount, 3);
    EXPECT_EQ(seen->gold(), 0);
    EXPECT_TRUE(seen->inventory.empty());
    EXPECT_EQ(seen->health(), hero->health());
    EXPECT_EQ(seen->name(), "Hero1");
}

TEST_F(OwnerOnlyReplicationTest, DeltasOfTheOwnersStateReachOnlyTheOwner) {
    auto* own = first.Copy<TestPlayer>(hero->id());
    auto* seen = second.Copy<TestPlayer>(hero->id());
    hero->_gold = 41;
    hero->inventory.Add(ItemSlot{Item{}, 1});
    hero->_health = 20;
    ASSERT_TRUE(Pump([&] { return seen->health() == 20 && own->health() == 20; }));
    EXPECT_EQ(own->gold(), 41);
    EXPECT_EQ(own->inventory.size(), 2u);
    EXPECT_EQ(seen->gold(), 0);
    EXPECT_TRUE(seen->inventory.empty());

    // A change of the owner's state alone goes to the owner, and the other copy is left as it was.
    hero->_gold = 42;
    Run(10);
    EXPECT_EQ(own->gold(), 42);
    EXPECT_EQ(seen->gold(), 0);
    // Both readers understood everything they were sent.
    EXPECT_FALSE(first.ended.has_value());
    EXPECT_FALSE(second.ended.has_value());
}

TEST_F(OwnerOnlyReplicationTest, EachClientGetsItsOwnPlayersStateAndNotTheOthers) {
    TestPlayer* other = PlayerNamed("Hero2");
    other->_gold = 7;
    ASSERT_TRUE(Pump([&] { return second.Copy<TestPlayer>(other->id())->gold() == 7; }));
    Run(5);
    EXPECT_EQ(first.Copy<TestPlayer>(other->id())->gold(), 0);
    EXPECT_EQ(first.Copy<TestPlayer>(hero->id())->gold(), 40);
}

}  // namespace
}  // namespace dm::test
