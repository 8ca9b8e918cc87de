// A host: the server's world is also its own client's. That client observes and owns like any other but
// is sent nothing; its calls' client sides run directly, once, and so do its commands.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "replication_fixture.h"

namespace dm::test {
namespace {

// Sets up a server whose own client shares its world, plus an ordinary remote client with copies
// of its own, and compares what reaches each. Both connect in SetUp, the local one first, and Run
// then moves all sides on together. The tests change or call server objects and look in three
// places: the object itself, the remote copy, and the local link's count of received messages,
// which has to stay at zero.
class HostReplicationTest : public testing::Test {
protected:
    void SetUp() override {
        host.net.onConnected = [this](net::Connection& c) {
            // The callback fires for the remote client as well. Only the first id is kept, which
            // is the host's own because that client connects first.
            if (localId == net::kNoConnection) localId = c.Id();
        };
        local.onConnected = [this](net::Connection&) { localConnected = true; };
        ASSERT_TRUE(local.ConnectLocal(host.net));
        // Both ends have to report the connection, as localId is set by the server's callback and
        // localConnected by the client's.
        ASSERT_TRUE(PumpUntil(host, {}, [&] {
            // The local client is a bare NetClient and not in the list given to PumpUntil, so the
            // condition polls it.
            local.Poll();
            return localConnected && localId != net::kNoConnection;
        }));
        // The id is known only now, and it has to be named before the player is added, so that
        // this player counts as the local client's from the start.
        host.replication.SetLocalClient(localId);
        local.Send(LoginMsg{"host", std::string(40, '0'), "test"});
        // The host's own player, through the same request as everyone's.
        ASSERT_TRUE(localReplication.RequestAddPlayer(0));
        ASSERT_TRUE(PumpUntil(host, {}, [&] {
            local.Poll();
            return host.players.count(localId) != 0;
        }));
        // Joins last, after localId is settled.
        ASSERT_TRUE(JoinLocally(host, remote, 1));
    }
    // The server goes first in each round, so what its frame sends can be taken in by the remote
    // client in the same round. That is why one round is enough after a single call.
    void Run(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            host.net.Poll();
            host.Frame();
            local.Poll();
            remote.net.Poll();
            remote.Frame();
        }
    }
    TestPlayer& HostPlayer() { return *host.players.at(localId); }
    TestPlayer& RemotePlayer() {
        // SetUp joins one remote client, so the player that is not the host's is the one wanted.
        for (auto& [id, p] : host.players)
            if (id != localId) return *p;
        throw std::runtime_error("no remote player");
    }

    ServerSide host{{true, true}};
    net::NetClient local{host.clock};
    // Given the server's own world rather than a separate one: an object found through it is the
    // server's object, not a copy. It refers to host and local, so it is declared after them and
    // destroyed before them.
    ClientReplication localReplication{local, host.world, FindTestTemplate, TestMethods()};
    bool localConnected = false;
    net::ConnectionId localId = net::kNoConnection;
    ClientSide remote;
};

TEST_F(HostReplicationTest, TheHostsClientObservesButIsSentNothing) {
    Creature& c = host.Make(kCreature);
    c._health = 50;
    Run();
    EXPECT_TRUE(host.replication.IsObservedBy(c.id(), localId));
    EXPECT_TRUE(host.replication.IsObservedBy(c.id(), host.replication.OwnerOf(RemotePlayer().id())));
    EXPECT_EQ(host.replication.OwnerOf(HostPlayer().id()), localId);
    // The in-process link delivered nothing: no spawns, deltas or calls for a client sharing the world.
    EXPECT_EQ(local.Traffic().messagesReceived, 0u);
    // The creature did travel to the remote client, so the zero above is not just a lack of
    // anything to send.
    EXPECT_NE(remote.Copy(c.id()), nullptr);
}

TEST_F(HostReplicationTest, BroadcastsRunOnceOnTheHostAndReachTheRemoteClient) {
    Creature& c = host.Make(kCreature);
    Run();
    c.RpcOnDamageReceived(7, DamageType::Normal);
    Run(1);
    // Server and client share this object, so a call run once for each role would show up as two.
    EXPECT_EQ(c.calls.damage.size(), 1u);
    ASSERT_NE(remote.Copy<Creature>(c.id()), nullptr);
    EXPECT_EQ(remote.Copy<Creature>(c.id())->calls.damage.size(), 1u);
    EXPECT_EQ(local.Traffic().messagesReceived, 0u);
}

TEST_F(HostReplicationTest, TargetCallsRunOnTheHostOnlyForItsOwnPlayer) {
    HostPlayer().TargetPing(1);
    RemotePlayer().TargetPing(2);
    Run(1);
    EXPECT_EQ(HostPlayer().calls.pings, (std::vector<int32_t>{1}));
    // The server's object for the remote player stays untouched; the ping ran on the copy that the
    // remote client owns.
    EXPECT_TRUE(RemotePlayer().calls.pings.empty());
    auto* remoteOwn = static_cast<TestPlayer*>(remote.replication.Owned());
    EXPECT_EQ(remoteOwn->calls.pings, (std::vector<int32_t>{2}));
}

TEST_F(HostReplicationTest, TheHostsCommandsRunDirectlyOnItsOwnPlayerOnly) {
    ClientReplication& commands = localReplication;
    Creature& c = host.Make(kCreature);
    EXPECT_TRUE(commands.Command<&Player::CmdSetTarget>(HostPlayer(), c.id()));
    EXPECT_EQ(HostPlayer().target(), &c);  // at once, not after a round trip
    log::LogCapture log;
    // The same call on a player the local client does not own returns false and leaves the target
    // unset.
    EXPECT_FALSE(commands.Command<&Player::CmdSetTarget>(RemotePlayer(), c.id()));
    EXPECT_EQ(RemotePlayer().target(), nullptr);
    EXPECT_TRUE(log.Contains("does not own; refused"));
}

TEST_F(HostReplicationTest, WithInterestTheHostDrawsOnlyWhatItsPlayerObservesAndMarksItsOwnMovement) {
    // With a range of 30, the wolf at 5 is inside and the wolf at 100 is well outside.
    ServerNetworking& networking = host.UseInterest({.visRange = 30});
    networking.SetLocalClient(localId);
    Monster& near = host.Make(kWolf, {5, 0, 0});
    Monster& far = host.Make(kWolf, {100, 0, 0});
    // Taken now because the reference is dead once the wolf is destroyed below, while the id can
    // still be asked about.
    const ObjectId farId = far.id();
    Run();
    EXPECT_TRUE(networking.IsRenderedOnHost(near.id()));
    EXPECT_FALSE(networking.IsRenderedOnHost(farId));
    EXPECT_NE(host.objects.Find(farId), nullptr) << "kept, not destroyed: the host's client shares it";
    EXPECT_EQ(remote.Copy(farId), nullptr) << "the remote player stands as far from it";
    EXPECT_NE(remote.Copy(near.id()), nullptr);

    // The host's client sends no CmdMoved: its player's movement is marked for sending at every interval.
    const double before = HostPlayer().rubberbanding.lastSentTime();
    Run(10);
    EXPECT_GT(HostPlayer().rubberbanding.lastSentTime(), before);
    EXPECT_EQ(local.Traffic().messagesReceived, 0u);

    // While it lived this wolf was not drawn. Afterwards the query answers true, so no hidden mark
    // stays behind for the id.
    host.objects.Destroy(farId);
    Run();
    EXPECT_TRUE(networking.IsRenderedOnHost(farId)) << "a destroyed object is forgotten";
}

}  // namespace
}  // namespace dm::test
