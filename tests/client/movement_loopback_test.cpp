// Real ENet sockets on 127.0.0.1 with interest management: two clients walk their players towards each
// other (each client moves its own copy, the server follows the CmdMoved reports with its own agent),
// see each other appear once they come within range, and disappear again when they part.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "replication_fixture.h"

namespace dm::test {
namespace {

class MovementLoopbackTest : public testing::Test {
protected:
    // Cells 10 wide: players see each other up to two cells apart (about 15 to 25 units).
    static constexpr int32_t kRange = 30;

    void SetUp() override {
        // A long strip of ground: 240 units along x, 40 across.
        ASSERT_TRUE(ShareGround(120, 20, {&server.world, &ana.world, &bo.world}));
        server.UseInterest({.visRange = kRange});
        // The clients report at their interval of network time: the server measures their budgets in it.
        net::ServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.clock = &server.clock;
        ASSERT_TRUE(server.net.Start(options));
        ASSERT_TRUE(JoinOverEnet(server, {&ana, &bo}));
        anaId = ana.replication.Owned()->id();
        boId = bo.replication.Owned()->id();
    }
    void TearDown() override { server.net.Stop(); }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, {&ana, &bo}, done, true); }
    Player& ServerPlayer(ObjectId id) { return *static_cast<Player*>(server.world.FindEntity(id)); }
    Player& Own(ClientSide& c) { return *static_cast<Player*>(c.replication.Owned()); }
    // Each client walks its own copy; the server only hears of it through the reports.
    void Walk(ClientSide& c, float x) { Own(c).Navigate({x, 0, 0}, 0); }
    bool Arrived(ObjectId id, float x) { return std::abs(ServerPlayer(id).position().x - x) < 0.5f; }

    MonotonicClock netClock;
    ServerSide server;
    ClientSide ana{&netClock}, bo{&netClock};
    ObjectId anaId = kNoObject, boId = kNoObject;
};

TEST_F(MovementLoopbackTest, PlayersWalkingTogetherSpawnEachOtherAndDespawnWhenTheyPart) {
    // Far apart first: the server moves them (a warp reaches the owners as RpcWarpRubberbanding).
    ServerPlayer(anaId).Warp({-60, 0, 0});
    ServerPlayer(boId).Warp({60, 0, 0});
    ASSERT_TRUE(Pump([&] {
        return Distance(Own(ana).position(), {-60, 0, 0}) < 0.5f && Distance(Own(bo).position(), {60, 0, 0}) < 0.5f &&
               !ana.Copy(boId) && !bo.Copy(anaId);
    })) << "the owners follow the warp, and out of range the other player is destroyed";

    Walk(ana, -5);
    Walk(bo, 5);
    ASSERT_TRUE(Pump([&] { return ana.Copy(boId) && bo.Copy(anaId); })) << "within range they spawn each other";
    ASSERT_TRUE(Pump([&] { return Arrived(anaId, -5) && Arrived(boId, 5); })) << "the server followed the reports";
    // Observers walk the copy to the server's position.
    ASSERT_TRUE(Pump([&] {
        return Distance(ana.Copy(boId)->transform().position(), ServerPlayer(boId).position()) < 0.5f &&
               Distance(bo.Copy(anaId)->transform().position(), ServerPlayer(anaId).position()) < 0.5f;
    }));
    EXPECT_FALSE(ana.replication.IsOwned(boId));

    Walk(ana, -70);
    Walk(bo, 70);
    ASSERT_TRUE(Pump([&] { return !ana.Copy(boId) && !bo.Copy(anaId); })) << "parted, each is destroyed on the other";
    ASSERT_TRUE(Pump([&] { return Arrived(anaId, -70) && Arrived(boId, 70); }));
    EXPECT_EQ(server.networking->interest().CellOf(server.replication.OwnerOf(anaId)), (GridCell{-7, 0}));
}

TEST_F(MovementLoopbackTest, AStunnedPlayersReportsAreIgnoredAndItsClientSnapsBack) {
    Player& anaOnServer = ServerPlayer(anaId);
    anaOnServer.stunTimeEnd = server.world.Now() + 60;
    ASSERT_TRUE(Pump([&] { return Own(ana).state() == states::kStunned; }));
    const Vector3 held = anaOnServer.position();
    // The client runs ahead far beyond two seconds of walking (speed 5): the band pulls it back.
    Own(ana).agent.Warp({held.x + 15, 0, 0});
    ASSERT_GT(Distance(Own(ana).agent.position(), held), 14.0f);
    ASSERT_TRUE(Pump([&] { return Distance(Own(ana).agent.position(), held) < 0.5f; }));
    EXPECT_LT(Distance(anaOnServer.position(), held), 0.01f) << "the server's character stayed";
}

}  // namespace
}  // namespace dm::test
