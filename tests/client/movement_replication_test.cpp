// The movement components as the game's entities carry them, through the real replication layer: a
// monster's walk and warp reach its copy, a player's reset reaches its owner, and a copy's spawn carries
// where the object is going.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "replication_fixture.h"

namespace dm::test {
namespace {

class MovementReplicationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ShareGround(50, 50, {&server.world, &client.world}));
        ASSERT_TRUE(JoinLocally(server, client, 1));
    }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, {&client}, done); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            server.net.Poll();
            server.Frame();
            client.net.Poll();
            client.Frame();
        }
    }
    // A wolf that stays where it is put unless told to walk.
    Monster& Wolf(Vector3 at) {
        Monster& wolf = server.Make(kWolf, at);
        wolf.moveProbability = 0;
        return wolf;
    }

    ServerSide server;
    ClientSide client;
};

TEST_F(MovementReplicationTest, AMonstersWalkReachesItsCopyAsADestination) {
    Monster& wolf = Wolf({0, 0, 0});
    ASSERT_TRUE(Pump([&] { return client.Copy(wolf.id()) != nullptr; }));
    wolf.Navigate({20, 0, 10}, 0);
    // The copy finds its own path to the same destination and walks it.
    ASSERT_TRUE(Pump([&] { return client.Copy<Monster>(wolf.id())->agent.hasPath(); }));
    EXPECT_LT(Distance(client.Copy<Monster>(wolf.id())->agent.destination(), {20, 0, 10}), 0.1f);
    ASSERT_TRUE(Pump([&] { return !wolf.agent.hasPath(); }));
    // The copy stops where it is when it hears that the path ended: the start and the end of the walk
    // may each wait up to one send interval, so it may stand that much walking (0.5) short.
    ASSERT_TRUE(Pump([&] { return !client.Copy<Monster>(wolf.id())->agent.hasPath(); }));
    EXPECT_LT(Distance(client.Copy(wolf.id())->transform().position(), wolf.position()), 0.6f);
}

TEST_F(MovementReplicationTest, AMonsterSpawnedOnItsWayWalksOnFromTheSpawn) {
    Monster& wolf = Wolf({-20, 0, 0});
    wolf.Navigate({20, 0, 0}, 0);  // before any client has it: the spawn's state must carry the path
    ASSERT_TRUE(Pump([&] { return client.Copy(wolf.id()) != nullptr; }));
    auto& copy = *client.Copy<Monster>(wolf.id());
    EXPECT_TRUE(copy.agent.hasPath());
    EXPECT_LT(Distance(copy.agent.destination(), {20, 0, 0}), 0.1f);
}

TEST_F(MovementReplicationTest, AShortWarpReachesTheCopyAsRpcWarp) {
    Monster& wolf = Wolf({0, 0, 0});
    ASSERT_TRUE(Pump([&] { return client.Copy(wolf.id()) != nullptr; }));
    // Four units: too little for a copy to jump on the state alone (twice the speed is 10).
    wolf.Warp({4, 0, 0});
    Run(3);
    EXPECT_LT(Distance(client.Copy<Monster>(wolf.id())->agent.position(), {4, 0, 0}), 0.05f);
}

TEST_F(MovementReplicationTest, AServerResetStopsTheOwnersCharacterWhereTheServerHasIt) {
    auto& own = *static_cast<Player*>(client.replication.Owned());
    Player& onServer = *server.players.begin()->second;
    own.Navigate({40, 0, 0}, 0);
    ASSERT_TRUE(Pump([&] { return onServer.IsMoving(); }));
    onServer.stunTimeEnd = server.world.Now() + 30;  // the state machine stops it: ResetMovement
    ASSERT_TRUE(Pump([&] { return !own.agent.hasPath(); }));
    Run(3);
    EXPECT_LT(Distance(own.position(), onServer.position()), 0.5f);
    EXPECT_EQ(onServer.state(), states::kStunned);
}

TEST_F(MovementReplicationTest, AMalformedMovementStateClosesTheLink) {
    Monster& wolf = Wolf({0, 0, 0});
    ASSERT_TRUE(Pump([&] { return client.Copy(wolf.id()) != nullptr; }));
    // A delta saying the movement follows, and then nothing.
    net::NetWriter delta;
    delta.WriteUInt64(0);
    delta.WriteUInt64(0);
    delta.WriteUInt64(0);
    delta.WriteBool(true);
    net::NetWriter packet;
    packet.WriteFixedUInt16(net::ObjectDeltasMsg::kId);
    net::ObjectDeltasMsg::WriteEntry(packet, wolf.id(), delta.Bytes());
    log::LogCapture logs;
    net::Connection& link = *client.net.ServerConnection();
    link.Deliver(client.net.Messages(), packet.Bytes());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(logs.Contains("a delta of object"));
}

TEST_F(MovementReplicationTest, ACutMovementStateClosesTheLinkWhenItIsApplied) {
    Monster& wolf = Wolf({0, 0, 0});
    ASSERT_TRUE(Pump([&] { return client.Copy(wolf.id()) != nullptr; }));
    // The movement follows, cut after its first byte: it waits for the end of the poll, then fails.
    net::NetWriter delta;
    delta.WriteUInt64(0);
    delta.WriteUInt64(0);
    delta.WriteUInt64(0);
    delta.WriteBool(true);
    delta.WriteBool(true);
    net::NetWriter packet;
    packet.WriteFixedUInt16(net::ObjectDeltasMsg::kId);
    net::ObjectDeltasMsg::WriteEntry(packet, wolf.id(), delta.Bytes());
    log::LogCapture logs;
    net::Connection& link = *client.net.ServerConnection();
    link.Deliver(client.net.Messages(), packet.Bytes());
    client.replication.ApplyArrivedMovement();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(logs.Contains("a movement state of object"));
    EXPECT_EQ(client.replication.MovementsApplied(), 1u);
}

}  // namespace
}  // namespace dm::test
