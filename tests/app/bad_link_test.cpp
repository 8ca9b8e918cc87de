// Play over a bad network: a real server and real clients of the program's own kind in one process, the
// link between them a UDP relay on loopback (support/udp_relay.h) that blacks out, or holds what the
// server sends and lets it go at once. An outage the timeouts outlast keeps the session; a longer one
// ends it, and the client comes back into the world by itself with the same character and its progress;
// after a stall, a burst of old positions moves a copy once, to the newest; the clock estimate keeps its
// value through a delayed reply.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bot.h"
#include "app/client_session.h"
#include "app/commands.h"
#include "app/quick_start.h"
#include "app/server_session.h"
#include "engine/core/log.h"
#include "server/replication/server_replication.h"
#include "support/temp_dir.h"
#include "support/udp_relay.h"
#include "world/player/player.h"

namespace dm::app {
namespace {

using Steady = std::chrono::steady_clock;

class BadLinkTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllKinds(); }
    void StartServer(const net::PeerTimeouts& timeouts = {.longestResendWait = 0}) {
        ServerSessionOptions options;
        options.databaseFile = dir.Path() / "Database.sqlite";
        options.port = 0;
        options.connects.peerTimeouts = timeouts;
        server = std::make_unique<ServerSession>(options);
        ASSERT_EQ(server->Start(), "");
    }
    // A pure client through its own relay, in the world as `account`'s character of the same name.
    ClientSession& Enter(const std::string& account, ClientSessionOptions options = {}) {
        relays.push_back(std::make_unique<test::UdpRelay>(server->Port()));
        clients.push_back(std::make_unique<ClientSession>(options));
        ClientSession& client = *clients.back();
        EXPECT_TRUE(client.Connect("127.0.0.1:" + std::to_string(relays.back()->Port())));
        QuickStart start(client, {account, "secret12", account, "Warrior"});
        EXPECT_TRUE(Run(30, [&] {
            start.Update();
            return start.InWorld() || start.Failed();
        }));
        EXPECT_TRUE(start.InWorld()) << start.failure();
        return client;
    }
    // Frames the server and the clients (all but `paused`) until `done` or `seconds` have passed.
    bool Run(double seconds, const std::function<bool()>& done, const ClientSession* paused = nullptr) {
        const auto until = Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
        while (Steady::now() < until) {
            server->Frame();
            for (auto& c : clients)
                if (c.get() != paused) c->Frame();
            if (beside) beside();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void RunFor(double seconds, const ClientSession* paused = nullptr) {
        Run(seconds, [] { return false; }, paused);
    }
    Player* ServerPlayer(const std::string& name) {
        auto it = server->world().onlinePlayers().find(name);
        return it == server->world().onlinePlayers().end() ? nullptr : it->second;
    }
    Player* CopyOf(ClientSession& client, const std::string& name) {
        auto it = client.world().onlinePlayers().find(name);
        return it == client.world().onlinePlayers().end() ? nullptr : it->second;
    }

    test::TempDir dir;
    std::function<void()> beside;  // what else runs in every frame
    std::unique_ptr<ServerSession> server;
    std::vector<std::unique_ptr<test::UdpRelay>> relays;
    std::vector<std::unique_ptr<ClientSession>> clients;
};

TEST_F(BadLinkTest, AnOutageOfEightSecondsKeepsTheSession) {
    StartServer();
    ClientSession& client = Enter("tunnel");
    ASSERT_NE(client.localPlayer(), nullptr);
    const size_t samples = client.time().Samples();

    relays[0]->Blackout(true);
    RunFor(8);
    relays[0]->Blackout(false);
    // The link works again: pongs arrive over the same connection.
    ASSERT_TRUE(Run(30, [&] { return client.time().Samples() > samples + 2; }));
    EXPECT_GT(relays[0]->Dropped(), 0u);
    EXPECT_EQ(client.phase(), ClientPhase::World);
    EXPECT_EQ(client.reconnects(), 0u) << "the connection outlasted the outage";
    EXPECT_FALSE(client.Reconnecting());
    EXPECT_TRUE(client.errors().empty());
    ASSERT_NE(client.localPlayer(), nullptr);
    EXPECT_EQ(client.localPlayer()->name(), "tunnel");
    EXPECT_NE(ServerPlayer("tunnel"), nullptr) << "the server kept the character in the world";
    EXPECT_EQ(server->net().ConnectionCount(), 1u);
}

TEST_F(BadLinkTest, AnOutageLongerThanTheTimeoutReconnectsWithTheCharacterAndItsProgress) {
    // The client gives up before the server does: back first, it is told "Already logged in" until the
    // server's old session ends.
    const net::PeerTimeouts shortTimeouts{.minimumSeconds = 2, .maximumSeconds = 2, .longestResendWait = 0.3};
    StartServer({.minimumSeconds = 5, .maximumSeconds = 5, .longestResendWait = 0});
    ClientSessionOptions options;
    options.peerTimeouts = shortTimeouts;
    options.connectTimeoutSeconds = 2;
    ClientSession& client = Enter("lift", options);
    // A bot beside it, through a relay of its own that blacks out with the client's.
    relays.push_back(std::make_unique<test::UdpRelay>(server->Port()));
    BotSettings botSettings;
    botSettings.address = "127.0.0.1:" + std::to_string(relays.back()->Port());
    botSettings.account = "stairs";
    botSettings.password = "secret12";
    botSettings.className = "Warrior";
    botSettings.session = options;
    Bot bot(botSettings);
    ASSERT_TRUE(bot.Start());
    beside = [&] { bot.Frame(); };
    ASSERT_TRUE(Run(30, [&] { return bot.report().inWorld; }));
    Player* before = ServerPlayer("lift");
    ASSERT_NE(before, nullptr);
    before->SetGold(4321);
    ASSERT_TRUE(Run(10, [&] { return client.localPlayer() && client.localPlayer()->gold() == 4321; }));

    relays[0]->Blackout(true);
    relays[1]->Blackout(true);
    ASSERT_TRUE(Run(20, [&] { return client.Reconnecting(); })) << "the client noticed the loss";
    EXPECT_EQ(client.phase(), ClientPhase::Connecting) << "on its way back, not offline";
    log::LogCapture logs;
    RunFor(1);
    relays[0]->Blackout(false);
    relays[1]->Blackout(false);
    ASSERT_TRUE(Run(60, [&] { return !client.Reconnecting() && bot.report().link.reconnects == 1; }));
    EXPECT_TRUE(logs.Contains("reconnecting: Already logged in; trying again"));
    EXPECT_FALSE(bot.report().disconnected) << "the bot came back too";
    ASSERT_NE(bot.session().localPlayer(), nullptr);
    EXPECT_EQ(bot.session().localPlayer()->name(), "stairs");

    EXPECT_EQ(client.phase(), ClientPhase::World);
    EXPECT_EQ(client.reconnects(), 1u);
    EXPECT_TRUE(client.errors().empty()) << "no popup: " << (client.errors().empty() ? "" : client.errors().back());
    ASSERT_NE(client.localPlayer(), nullptr);
    EXPECT_EQ(client.localPlayer()->name(), "lift");
    EXPECT_EQ(client.localPlayer()->gold(), 4321) << "the progress was saved and loaded again";
    EXPECT_EQ(server->net().ConnectionCount(), 2u) << "the old sessions ended";
}

TEST_F(BadLinkTest, AHandshakeTheServerNeverCompletedIsLostAndTheClientLogsInAgain) {
    StartServer();
    // The client's second datagram acknowledges the server's handshake reply: without it the server lets
    // its half-open peer go, while the client takes itself for connected.
    relays.push_back(std::make_unique<test::UdpRelay>(server->Port()));
    relays.back()->DropFromClient(2);
    clients.push_back(std::make_unique<ClientSession>());
    ClientSession& client = *clients.back();
    ASSERT_TRUE(client.Connect("127.0.0.1:" + std::to_string(relays.back()->Port())));
    QuickStart start(client, {"stranded", "secret12", "stranded", "Warrior"});
    log::LogCapture logs;
    // Well within the connection's own timeout (30 s), which alone would end it otherwise.
    ASSERT_TRUE(Run(20, [&] {
        start.Update();
        return start.InWorld() || start.Failed();
    }));
    EXPECT_TRUE(start.InWorld()) << start.failure();
    EXPECT_TRUE(logs.Contains("has not answered since the connection came up; taking it as lost"));
    EXPECT_TRUE(client.errors().empty());
}

TEST_F(BadLinkTest, ABurstOfPositionsAfterAStallMovesACopyOnceToTheNewest) {
    StartServer();
    ClientSession& walker = Enter("walker");
    ClientSession& watcher = Enter("watcher");
    ASSERT_TRUE(Run(10, [&] { return CopyOf(watcher, "walker") != nullptr; }));
    Player* walking = ServerPlayer("walker");
    ASSERT_NE(walking, nullptr);
    const Vector3 start = walking->position();

    // The watcher's link stalls while the walker's character jumps about, 12 m every few frames (farther
    // than it walks in a frame, so each jump goes out); the walker's own client is paused, so nothing
    // pulls it back.
    relays[1]->Hold(true);
    std::vector<Vector3> steps;
    for (const Vector3 offset : {Vector3{12, 0, 0}, Vector3{12, 0, 12}, Vector3{0, 0, 12}, Vector3{0, 0, 24}}) {
        walking->agent.Warp(start + offset);
        steps.push_back(walking->agent.position());
        RunFor(0.2, &walker);
    }
    for (size_t i = 1; i < steps.size(); ++i) ASSERT_GT(Distance(steps[i], steps[i - 1]), 6.0f) << "step " << i;
    const uint64_t superseded = watcher.replication().MovementsSuperseded();
    const uint64_t applied = watcher.replication().MovementsApplied();
    Player* copy = CopyOf(watcher, "walker");
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(Distance(copy->position(), start), 1.0f) << "nothing arrived during the stall";

    relays[1]->Hold(false);
    // Frame by frame, every position the copy takes is recorded.
    std::vector<Vector3> seen;
    Run(5, [&] {
        if (Player* c = CopyOf(watcher, "walker")) seen.push_back(c->position());
        return watcher.replication().MovementsApplied() > applied &&
               Distance(seen.back(), steps.back()) < 0.5f;
    }, &walker);
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(Distance(seen.back(), steps.back()), 0.5f) << "the copy stands at the newest position";
    EXPECT_GE(watcher.replication().MovementsSuperseded(), superseded + 2) << "the older ones came with it";
    for (const Vector3& at : seen)
        for (size_t i = 0; i + 1 < steps.size(); ++i)
            EXPECT_GT(Distance(at, steps[i]), 0.5f) << "the copy stood at the older step " << i;
}

TEST_F(BadLinkTest, TheClockEstimateKeepsItsValueThroughADelayedReply) {
    StartServer();
    ClientSession& client = Enter("clock");
    ASSERT_TRUE(Run(30, [&] { return client.time().Samples() >= 3; }));
    const double offset = client.time().Offset();
    const size_t samples = client.time().Samples();

    // The pong of the next ping is held for a second and a half: its round trip says 1.5 s.
    relays[0]->Hold(true);
    RunFor(2.5);
    relays[0]->Hold(false);
    ASSERT_TRUE(Run(10, [&] { return client.time().Samples() > samples; }));
    // Half the delay, the error a last-sample estimate would take in, is 0.75 s; the estimate stays put.
    EXPECT_NEAR(client.time().Offset(), offset, 0.02);
    EXPECT_LT(client.time().RoundTripTime(), 0.5) << "one slow reply does not make the readout slow";
}

}  // namespace
}  // namespace dm::app
