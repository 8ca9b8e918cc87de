// Real ENet sockets on 127.0.0.1: a server and two clients, each with its own world. Both see the spawns,
// the deltas and a broadcast; a target call reaches only the owner; a command from the wrong connection
// is refused.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "replication_fixture.h"

namespace dm::test {
namespace {

class ReplicationLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
        ASSERT_TRUE(JoinOverEnet(server, {&ana, &bo}));
        ASSERT_TRUE(Pump([&] { return ana.replication.CopyCount() == 2 && bo.replication.CopyCount() == 2; }));
    }
    void TearDown() override { server.net.Stop(); }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, {&ana, &bo}, done, true); }
    // Keeps both ends running for a while, for checks that something does not arrive.
    void PumpFor(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        Pump([&] { return std::chrono::steady_clock::now() > until; });
    }
    net::ConnectionId OwnerOf(ClientSide& c) { return server.replication.OwnerOf(c.replication.Owned()->id()); }

    MonotonicClock netClock;
    ServerSide server;
    ClientSide ana{&netClock}, bo{&netClock};
};

TEST_F(ReplicationLoopbackTest, SpawnsDeltasAndABroadcastReachBothClients) {
    Monster& wolf = server.Make(kWolf, {5, 0, 5});
    wolf.SetName("Wolf");
    ASSERT_TRUE(Pump([&] { return ana.Copy(wolf.id()) && bo.Copy(wolf.id()); }));
    EXPECT_EQ(ana.Copy(wolf.id())->name(), "Wolf");
    EXPECT_NE(ana.Copy<Monster>(wolf.id()), nullptr);

    wolf._health = 40;
    wolf.level = 6;
    ASSERT_TRUE(Pump(
        [&] { return ana.Copy<Monster>(wolf.id())->health() == 40 && bo.Copy<Monster>(wolf.id())->health() == 40; }));
    EXPECT_EQ(bo.Copy<Monster>(wolf.id())->level.get(), 6);

    // Each client sees the other's player too, not as its own.
    const ObjectId anaPlayer = ana.replication.Owned()->id(), boPlayer = bo.replication.Owned()->id();
    EXPECT_NE(anaPlayer, boPlayer);
    EXPECT_NE(bo.Copy(anaPlayer), nullptr);
    EXPECT_FALSE(bo.replication.IsOwned(anaPlayer));

    auto& anaPlayerOnServer = *server.players.at(OwnerOf(ana));
    anaPlayerOnServer.RpcOnDamageReceived(12, DamageType::Block);
    ASSERT_TRUE(Pump([&] {
        return !ana.Copy<TestPlayer>(anaPlayer)->calls.damage.empty() &&
               !bo.Copy<TestPlayer>(anaPlayer)->calls.damage.empty();
    }));
    EXPECT_EQ(bo.Copy<TestPlayer>(anaPlayer)->calls.damage[0], (std::pair<int32_t, DamageType>{12, DamageType::Block}));
}

TEST_F(ReplicationLoopbackTest, ATargetCallReachesOnlyTheOwner) {
    const ObjectId anaPlayer = ana.replication.Owned()->id();
    server.players.at(OwnerOf(ana))->TargetPing(3);
    ASSERT_TRUE(Pump([&] { return !ana.Copy<TestPlayer>(anaPlayer)->calls.pings.empty(); }));
    PumpFor(0.2);  // time for a stray call to reach the other client, were one sent
    EXPECT_EQ(ana.Copy<TestPlayer>(anaPlayer)->calls.pings, (std::vector<int32_t>{3}));
    EXPECT_TRUE(bo.Copy<TestPlayer>(anaPlayer)->calls.pings.empty());
}

TEST_F(ReplicationLoopbackTest, ACommandFromTheWrongConnectionIsRefused) {
    Creature& c = server.Make(kCreature);
    ASSERT_TRUE(Pump([&] { return bo.Copy(c.id()) != nullptr; }));
    TestPlayer& anaOnServer = *server.players.at(OwnerOf(ana));
    const ObjectId anaPlayer = anaOnServer.id();

    log::LogCapture log;
    // Bo targets through Ana's player: Bo's connection does not own it.
    ASSERT_TRUE(bo.replication.Command<&Player::CmdSetTarget>(*bo.Copy(anaPlayer), c.id()));
    ASSERT_TRUE(Pump([&] { return log.Contains("refused: the connection does not own it"); }));
    EXPECT_EQ(anaOnServer.target(), nullptr);
    EXPECT_TRUE(bo.net.IsConnected());

    // The same command from Ana's own connection runs.
    ASSERT_TRUE(ana.replication.Command<&Player::CmdSetTarget>(*ana.replication.Owned(), c.id()));
    ASSERT_TRUE(Pump([&] { return anaOnServer.target() == &c; }));
    ASSERT_TRUE(Pump([&] { return ana.Copy<TestPlayer>(anaPlayer)->target() == ana.Copy(c.id()); }));
}

}  // namespace
}  // namespace dm::test
