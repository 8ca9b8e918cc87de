// Real ENet sockets on 127.0.0.1 with ephemeral ports, so parallel test runs never collide.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/enet_connection.h"
#include "engine/net/message_batch.h"
#include "pump.h"
#include "raw_peer.h"
#include "test_messages.h"

namespace dm::net {
namespace {

using test::HelloMsg;
using test::LoginMsg;
using test::PumpFor;
using test::PumpUntil;
using test::RawPeer;
using test::SecretMsg;

// One server with a login step and an echo, and two clients that remember what they heard.
class LoopbackTest : public testing::Test {
protected:
    struct Client {
        explicit Client(const Clock& clock) : net(clock) {
            net.onConnected = [this](Connection&) { connected = true; };
            net.onDisconnected = [this](DisconnectReason r) { ended = r; };
            net.onConnectFailed = [this](const std::string& why) { failed = why; };
            net.Messages().On<HelloMsg>([this](Connection&, const HelloMsg& m) { heard.push_back(*m.name); },
                                        NeedsLogin::No);
        }
        NetClient net;
        bool connected = false;
        std::optional<DisconnectReason> ended;
        std::optional<std::string> failed;
        std::vector<std::string> heard;
    };

    LoopbackTest() {
        server.onConnected = [this](Connection& c) { live[c.Id()] = c.Address(); };
        server.onDisconnected = [this](Connection& c, DisconnectReason r) {
            live.erase(c.Id());
            ended[c.Id()] = r;
        };
        server.Messages().On<LoginMsg>([](Connection& c, const LoginMsg&) { c.SetAuthenticated(true); },
                                       NeedsLogin::No);
        server.Messages().On<HelloMsg>(
            [](Connection& c, const HelloMsg& m) {
                c.Send(HelloMsg{m.name.value_or("?") + " from connection " + std::to_string(c.Id()), m.level});
            },
            NeedsLogin::No);
        server.Messages().On<SecretMsg>([this](Connection& c, const SecretMsg& m) { secrets[c.Id()] = m.gold; },
                                        NeedsLogin::Yes);
        ServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.port = 0;
        // The clients poll on this same thread, so they cannot acknowledge while Stop waits for them.
        options.stopGraceSeconds = 0.1;
        EXPECT_TRUE(server.Start(options));
    }

    test::Endpoints All() { return {{&server}, {&a.net, &b.net}}; }
    void ConnectBoth() {
        ASSERT_TRUE(a.net.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(b.net.Connect("127.0.0.1:" + std::to_string(server.Port())));
        ASSERT_TRUE(PumpUntil(All(), [&] { return a.connected && b.connected && live.size() == 2; }));
    }
    log::LogCapture logs;
    MonotonicClock clock;
    NetServer server;
    Client a{clock}, b{clock};
    std::map<ConnectionId, std::string> live;
    std::map<ConnectionId, DisconnectReason> ended;
    std::map<ConnectionId, int64_t> secrets;
};

TEST_F(LoopbackTest, ListensOnAnEphemeralPort) {
    EXPECT_TRUE(server.IsListening());
    EXPECT_NE(server.Port(), 0);
    NetServer second;
    ServerOptions taken;
    taken.bindAddress = "127.0.0.1";
    taken.port = server.Port();
    EXPECT_FALSE(second.Start(taken));
    EXPECT_EQ(second.StartError(), "cannot listen on 127.0.0.1:" + std::to_string(server.Port()) +
                                       ": the port is in use or not allowed");
    // An address that does not resolve says so, and so does an IPv6 one, which ENet cannot take.
    for (const char* address : {"no.such.host.invalid", "::1"}) {
        ServerOptions bad;
        bad.bindAddress = address;
        EXPECT_FALSE(second.Start(bad));
        EXPECT_EQ(second.StartError(), std::string("the address ") + address +
                                           " does not resolve (give an IPv4 address or a host name; IPv6 is not "
                                           "supported)");
    }
}

TEST_F(LoopbackTest, TwoClientsTalkToTheServerBothWays) {
    ConnectBoth();
    std::vector<ConnectionId> ids;
    for (auto& [id, address] : live) {
        ids.push_back(id);
        EXPECT_TRUE(address.starts_with("127.0.0.1:")) << address;
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);

    EXPECT_TRUE(a.net.Send(HelloMsg{"Ana", 1}));
    EXPECT_TRUE(b.net.Send(HelloMsg{"Bo", 2}));
    EXPECT_TRUE(b.net.Send(HelloMsg{"Bo again", 3}));
    ASSERT_TRUE(PumpUntil(All(), [&] { return a.heard.size() == 1 && b.heard.size() == 2; }));
    // Each hears only its own echoes, in order, from its own connection.
    EXPECT_TRUE(a.heard[0].starts_with("Ana from connection "));
    EXPECT_TRUE(b.heard[0].starts_with("Bo from connection "));
    EXPECT_TRUE(b.heard[1].starts_with("Bo again from connection "));
    EXPECT_NE(a.heard[0].substr(4), b.heard[0].substr(3));

    // Both ends count the same message bytes.
    EXPECT_EQ(a.net.Traffic().bytesSent + b.net.Traffic().bytesSent, server.Traffic().bytesReceived);
    EXPECT_EQ(a.net.Traffic().bytesReceived + b.net.Traffic().bytesReceived, server.Traffic().bytesSent);
    EXPECT_EQ(server.Traffic().messagesReceived, 3u);
    EXPECT_GT(server.WireBytesReceived(), server.Traffic().bytesReceived) << "ENet adds its own headers";
    EXPECT_GT(a.net.WireBytesSent(), 0u);
}

TEST_F(LoopbackTest, TheServerNoticesAClientLeaving) {
    ConnectBoth();
    a.net.Disconnect();
    ASSERT_TRUE(PumpUntil(All(), [&] { return a.ended && live.size() == 1; }));
    EXPECT_EQ(*a.ended, DisconnectReason::Closed);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.begin()->second, DisconnectReason::Closed);
    // The other one carries on.
    b.net.Send(HelloMsg{"still here", 0});
    ASSERT_TRUE(PumpUntil(All(), [&] { return b.heard.size() == 1; }));
    EXPECT_FALSE(b.ended);
}

TEST_F(LoopbackTest, AKickedClientLearnsTheReasonAndGetsTheLastMessage) {
    ConnectBoth();
    ConnectionId first = live.begin()->first;
    auto kicked = static_cast<DisconnectReason>(kFirstGameReason + 7);
    server.Send(first, HelloMsg{"goodbye", 0});
    server.Disconnect(first, kicked);
    ASSERT_TRUE(PumpUntil(All(), [&] { return (a.ended || b.ended) && ended.count(first); }));
    Client& gone = a.ended ? a : b;
    EXPECT_EQ(*gone.ended, kicked);
    EXPECT_EQ(gone.heard, std::vector<std::string>{"goodbye"});
    EXPECT_EQ(ended[first], kicked);
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(LoopbackTest, MalformedDataClosesOnlyTheSender) {
    ConnectBoth();
    const uint8_t unknown[] = {0x34, 0x12, 0x00};
    ASSERT_TRUE(a.net.ServerConnection()->SendPacket(unknown));
    ASSERT_TRUE(PumpUntil(All(), [&] { return a.ended.has_value(); }));
    EXPECT_EQ(*a.ended, DisconnectReason::Malformed);
    EXPECT_TRUE(logs.Contains("unknown message id 4660; closing"));
    ASSERT_TRUE(PumpUntil(All(), [&] { return live.size() == 1; }));
    EXPECT_EQ(ended.begin()->second, DisconnectReason::Malformed);

    b.net.Send(HelloMsg{"unaffected", 0});
    ASSERT_TRUE(PumpUntil(All(), [&] { return b.heard.size() == 1; }));
    EXPECT_TRUE(b.net.IsConnected());
}

TEST_F(LoopbackTest, AMessageOverTheLimitClosesTheSender) {
    ConnectBoth();
    RawPeer raw(server.Port());
    std::vector<uint8_t> big(kMaxMessageSize + 1, 0);
    auto endpoints = All();
    ASSERT_TRUE(PumpUntil(endpoints, [&] {
        raw.Service();
        return raw.connected && live.size() == 3;
    }));
    raw.Send(big);
    ASSERT_TRUE(PumpUntil(endpoints, [&] {
        raw.Service();
        return raw.disconnectData.has_value();
    }));
    EXPECT_EQ(*raw.disconnectData, static_cast<uint32_t>(DisconnectReason::Malformed));
    EXPECT_TRUE(logs.Contains("message of 65537 bytes is over the 65536 byte limit; closing"));
    EXPECT_TRUE(a.net.IsConnected() && b.net.IsConnected());
    // Our own side refuses to send one in the first place.
    EXPECT_FALSE(a.net.ServerConnection()->SendPacket(big));
    EXPECT_TRUE(logs.Contains("refusing to send a message of 65537 bytes"));
}

TEST_F(LoopbackTest, LoginRequiredMessagesAreDroppedUntilTheLogin) {
    ConnectBoth();
    a.net.Send(SecretMsg{10});
    a.net.Send(LoginMsg{"ana"});
    a.net.Send(SecretMsg{11});
    b.net.Send(SecretMsg{20});
    b.net.Send(HelloMsg{"marker", 0});  // handled after b's secret, so once it echoes the secret was seen
    ASSERT_TRUE(PumpUntil(All(), [&] { return secrets.size() == 1 && b.heard.size() == 1; }));
    EXPECT_EQ(secrets.begin()->second, 11);
    EXPECT_EQ(logs.Texts(spdlog::level::warn).size(), 2u);
    EXPECT_TRUE(a.net.IsConnected() && b.net.IsConnected());
}

TEST_F(LoopbackTest, StoppingTheServerTellsEveryClient) {
    ConnectBoth();
    server.Stop();
    EXPECT_FALSE(server.IsListening());
    EXPECT_EQ(ended.size(), 2u);
    for (auto& [id, reason] : ended) EXPECT_EQ(reason, DisconnectReason::ServerStopping);
    ASSERT_TRUE(PumpUntil({{}, {&a.net, &b.net}}, [&] { return a.ended && b.ended; }));
    EXPECT_EQ(*a.ended, DisconnectReason::ServerStopping);
    EXPECT_EQ(*b.ended, DisconnectReason::ServerStopping);
}

// A client that stops reading while the server keeps writing: the backlog waits in the connection, not in
// ENet (which would look at every queued packet each time it sends), and once the client reads again
// everything arrives, in order, small messages and large ones alike.
TEST_F(LoopbackTest, ABacklogWaitsOutsideENetAndArrivesInOrder) {
    ASSERT_TRUE(a.net.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil(All(), [&] { return a.connected && live.size() == 1; }));
    auto* toA = static_cast<EnetConnection*>(server.Find(live.begin()->first));
    ASSERT_NE(toA, nullptr);
    const std::string large(20000, 'x');
    constexpr int kMessages = 6000;
    // Every thousandth message is large: those travel alone, the others in batches.
    auto text = [&](int i) { return std::to_string(i) + (i % 1000 == 999 ? large : ""); };
    for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(toA->Send(HelloMsg{text(i), i}));
    // Only the server runs: the client's acknowledgements stop once its socket buffer is all it has.
    size_t mostInEnet = 0;
    for (int frame = 0; frame < 50; ++frame) {
        server.Poll();
        server.Flush();
        mostInEnet = std::max(mostInEnet, enet_list_size(&toA->Peer()->outgoingCommands));
    }
    EXPECT_GT(toA->WaitingMessages(), 0u) << "the client never read, so some must still wait";
    // A window's worth in datagrams, give or take; never the thousands queued.
    EXPECT_LT(mostInEnet, 200u);

    ASSERT_TRUE(PumpUntil(All(), [&] { return a.heard.size() == kMessages; }, 60));
    for (int i = 0; i < kMessages; ++i) ASSERT_EQ(a.heard[static_cast<size_t>(i)], text(i));
    EXPECT_EQ(toA->WaitingMessages(), 0u);
    EXPECT_EQ(a.net.Traffic().messagesReceived, static_cast<uint64_t>(kMessages));
}

// A kick queued behind a backlog goes out after it: the client hears every message, then the reason.
TEST_F(LoopbackTest, AKickBehindABacklogComesAfterIt) {
    ConnectBoth();
    const ConnectionId first = live.begin()->first;
    auto kicked = static_cast<DisconnectReason>(kFirstGameReason + 3);
    for (int i = 0; i < 3000; ++i) server.Send(first, HelloMsg{std::string(100, 'k'), i});
    server.Send(first, HelloMsg{"goodbye", 0});
    server.Disconnect(first, kicked);
    ASSERT_TRUE(PumpUntil(All(), [&] { return (a.ended || b.ended) && ended.count(first); }, 60));
    Client& gone = a.ended ? a : b;
    EXPECT_EQ(*gone.ended, kicked);
    ASSERT_EQ(gone.heard.size(), 3001u);
    EXPECT_EQ(gone.heard.back(), "goodbye");
}

// Batches from a peer: each message in order through the same checks as alone; a bad entry closes the
// sender after the messages before it.
TEST_F(LoopbackTest, ABatchFromAPeerIsDeliveredMessageByMessage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> tail;  // appended after a batch holding the login and a secret
        bool closes;
    };
    const std::vector<uint8_t> secret = test::Encode(SecretMsg{77});
    std::vector<uint8_t> nested;
    AppendToBatch(nested, test::Encode(SecretMsg{1}));
    const std::vector<Case> cases = {
        {"well formed", {}, false},
        {"a length of 0", {0x00}, true},
        {"a length past the end", {0x05, 0x01, 0x01}, true},
        {"a length cut short", {0x80}, true},
        {"a batch inside the batch", {}, true},
        {"an entry that is no message", {0x01, 0x00}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectionId before = live.empty() ? 0 : live.rbegin()->first;
        RawPeer raw(server.Port());
        auto endpoints = All();
        ASSERT_TRUE(PumpUntil(endpoints, [&] {
            raw.Service();
            return raw.connected && !live.empty() && live.rbegin()->first > before;
        }));
        const ConnectionId rawId = live.rbegin()->first;
        std::vector<uint8_t> batch;
        AppendToBatch(batch, test::Encode(LoginMsg{"raw"}));
        AppendToBatch(batch, secret);
        batch.insert(batch.end(), c.tail.begin(), c.tail.end());
        if (std::string(c.name) == "a batch inside the batch") AppendToBatch(batch, nested);
        raw.Send(batch);
        ASSERT_TRUE(PumpUntil(endpoints, [&] {
            raw.Service();
            return secrets.count(rawId) != 0;
        }));
        EXPECT_EQ(secrets[rawId], 77) << "the login ran first, then the secret";
        PumpFor(endpoints, 0.05);
        raw.Service();
        if (c.closes) {
            ASSERT_TRUE(PumpUntil(endpoints, [&] {
                raw.Service();
                return raw.disconnectData.has_value();
            }));
            EXPECT_EQ(*raw.disconnectData, static_cast<uint32_t>(DisconnectReason::Malformed));
        } else {
            EXPECT_FALSE(raw.disconnectData.has_value());
        }
    }
}

// With a send interval a message waits in its connection until it has waited that long, unless a
// datagram's worth waits (the full packets go at once, the last partial one keeps waiting), the peer
// sends something, or a close follows it. None is left behind, and the order holds.
class LoopbackSendInterval : public testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.sendInterval = kInterval;
        options.stopGraceSeconds = 0.1;
        ASSERT_TRUE(server.Start(options));
        server.onConnected = [&](Connection& c) { id = c.Id(); };
        client.Messages().On<HelloMsg>([&](Connection&, const HelloMsg& m) { heard.push_back(*m.name); },
                                       NeedsLogin::No);
        // The server answers a hello of level 1; any other it only counts.
        server.Messages().On<HelloMsg>(
            [&](Connection& c, const HelloMsg& m) {
                ++serverHeard;
                if (m.level == 1) c.Send(HelloMsg{"answer", 0});
            },
            NeedsLogin::No);
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(FramesUntil([&] { return id && client.IsConnected(); }));
        connection = static_cast<EnetConnection*>(server.Find(*id));
        ASSERT_NE(connection, nullptr);
    }
    // The server's frame as the game runs it: poll, then flush after the frame's work.
    bool FramesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            server.Poll();
            server.Flush();
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Long enough that nothing falls due by itself while a step of a test runs.
    static constexpr double kInterval = 30;
    log::LogCapture logs;
    NetServer server;
    MonotonicClock clock;
    NetClient client{clock};
    std::optional<ConnectionId> id;
    EnetConnection* connection = nullptr;
    std::vector<std::string> heard;
    int serverHeard = 0;
};

TEST_F(LoopbackSendInterval, AMessageWaitsUntilItHasWaitedTheInterval) {
    ASSERT_TRUE(connection->Send(HelloMsg{"first", 0}));
    const double now = SteadySeconds();
    EXPECT_FALSE(connection->Due(now, kInterval));
    EXPECT_FALSE(connection->CannotWait());
    EXPECT_TRUE(connection->Due(now + kInterval, kInterval));
    server.Poll();
    server.Flush();
    EXPECT_EQ(connection->WaitingMessages(), 1u) << "not due yet";
    // With no interval everything goes at every flush.
    EXPECT_TRUE(connection->Due(now, 0));
}

TEST_F(LoopbackSendInterval, FullPacketsGoAtOnceAndThePartialOneWaits) {
    // Three messages of a bit under half a datagram each: the first two fill one packet, the third waits.
    const size_t half = static_cast<size_t>(connection->Peer()->mtu) / 2 - 60;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(connection->Send(HelloMsg{std::to_string(i) + std::string(half, 'x'), i}));
    EXPECT_TRUE(connection->CannotWait());
    server.Poll();
    server.Flush();
    EXPECT_EQ(connection->WaitingMessages(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[0][0], '0');
    EXPECT_EQ(heard[1][0], '1');
    EXPECT_EQ(connection->WaitingMessages(), 1u) << "a partial packet waits for its time";

    // A message larger than a datagram does not wait either.
    ASSERT_TRUE(connection->Send(HelloMsg{"3" + std::string(3000, 'x'), 3}));
    ASSERT_TRUE(FramesUntil([&] { return heard.size() == 4; }));
    EXPECT_EQ(heard[2][0], '2');
    EXPECT_EQ(heard[3][0], '3');
    EXPECT_EQ(connection->WaitingMessages(), 0u);
}

TEST_F(LoopbackSendInterval, WhatWaitsGoesInFullDatagrams) {
    // No pings in between: the server's datagrams below are the messages'.
    enet_peer_ping_interval(connection->Peer(), 60000);
    const size_t twoFifths = static_cast<size_t>(connection->Peer()->mtu) * 2 / 5;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(connection->Send(HelloMsg{std::to_string(i) + std::string(twoFifths, 'x'), i}));
    const uint64_t before = server.WireDatagramsSent();
    server.Poll();
    server.Flush();
    server.Poll();  // counts what the flush sent
    EXPECT_EQ(connection->WaitingMessages(), 1u) << "the tenth would go part empty and is not due";
    EXPECT_EQ(server.WireDatagramsSent() - before, 4u) << "nine messages of two fifths of a datagram fill four, not one per two";
    ASSERT_TRUE(FramesUntil([&] { return heard.size() == 9; }));
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i][0], static_cast<char>('0' + i));
}

TEST_F(LoopbackSendInterval, WhatWaitsGoesWhenThePeerSendsSomething) {
    ASSERT_TRUE(connection->Send(HelloMsg{"waiting", 0}));
    server.Poll();
    server.Flush();
    ASSERT_EQ(connection->WaitingMessages(), 1u);
    // The interval is far longer than the test's deadline: only the client's packet sends these.
    ASSERT_TRUE(client.Send(HelloMsg{"question", 1}));
    ASSERT_TRUE(FramesUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(serverHeard, 1);
    EXPECT_EQ(heard[0], "waiting");
    EXPECT_EQ(heard[1], "answer");
}

TEST_F(LoopbackSendInterval, WhatWaitsRidesInTheDatagramThatAcknowledgesThePeer) {
    // No pings in between: the server's datagrams below are the acknowledgement and the message.
    enet_peer_ping_interval(connection->Peer(), 60000);
    ASSERT_TRUE(connection->Send(HelloMsg{"waiting", 0}));
    server.Poll();
    server.Flush();
    ASSERT_EQ(connection->WaitingMessages(), 1u);
    const uint64_t before = server.WireDatagramsSent();
    ASSERT_TRUE(client.Send(HelloMsg{"counted", 2}));
    ASSERT_TRUE(FramesUntil([&] { return serverHeard == 1 && heard.size() == 1; }));
    server.Poll();  // counts what the last flush sent
    EXPECT_EQ(heard[0], "waiting");
    EXPECT_EQ(server.WireDatagramsSent() - before, 1u) << "one datagram acknowledges the peer and carries the message";

}

TEST_F(LoopbackSendInterval, EachMessageGoesByItsOwnTime) {
    // A second connection object on the same peer, with a clock of its own: the rule without waiting.
    double now = 100;
    EnetConnection probe(connection->Id(), connection->Peer(), &now, kInterval);
    const size_t third = static_cast<size_t>(connection->Peer()->mtu) / 3;
    // Two messages that do not fit one datagram together, and a third, small, that fits with the second.
    ASSERT_TRUE(probe.Send(HelloMsg{"a" + std::string(2 * third, 'x'), 0}));
    now = 105;
    ASSERT_TRUE(probe.Send(HelloMsg{"b" + std::string(2 * third, 'x'), 0}));
    now = 110;
    ASSERT_TRUE(probe.Send(HelloMsg{"c", 0}));
    now = 100 + kInterval;
    probe.Pump(EnetConnection::Packets::Due);
    server.Flush();  // ENet takes more from a connection once it has put what it holds on the wire
    EXPECT_EQ(probe.WaitingMessages(), 2u) << "the first is due; the second waited only since 105";
    now = 105 + kInterval - 1;
    probe.Pump(EnetConnection::Packets::Due);
    EXPECT_EQ(probe.WaitingMessages(), 2u);
    now = 105 + kInterval;
    probe.Pump(EnetConnection::Packets::Due);
    EXPECT_EQ(probe.WaitingMessages(), 0u) << "the second is due, and the third shares its packet";
    ASSERT_TRUE(FramesUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[0][0], 'a');
    EXPECT_EQ(heard[1][0], 'b');
    EXPECT_EQ(heard[2], "c");
}

TEST_F(LoopbackSendInterval, ACloseTakesWhatWaitsWithIt) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(connection->Send(HelloMsg{"m" + std::to_string(i), i}));
    server.Poll();
    server.Flush();
    ASSERT_EQ(connection->WaitingMessages(), 10u);
    connection->Disconnect(DisconnectReason::Closed);
    ASSERT_TRUE(FramesUntil([&] { return !client.IsConnected(); }));
    ASSERT_EQ(heard.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(heard[static_cast<size_t>(i)], "m" + std::to_string(i));
}

TEST(LoopbackConnect, NoAnswerWithinTheTimeoutIsReportedAsAFailure) {
    // A bound UDP socket that never answers: nothing else can take its port while it lives.
    ASSERT_EQ(enet_initialize(), 0);
    ENetSocket silent = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    ASSERT_EQ(enet_socket_bind(silent, &address), 0);
    ASSERT_EQ(enet_socket_get_address(silent, &address), 0);

    log::LogCapture logs;
    ManualClock clock;
    NetClient client(clock);
    std::optional<std::string> failed;
    bool connected = false;
    client.onConnectFailed = [&](const std::string& why) { failed = why; };
    client.onConnected = [&](Connection&) { connected = true; };
    ASSERT_TRUE(client.Connect("127.0.0.1", address.port, 3.0));
    EXPECT_FALSE(client.Connect("127.0.0.1", address.port)) << "one attempt at a time";
    PumpFor({{}, {&client}}, 0.05);
    EXPECT_EQ(client.State(), ClientState::Connecting);
    clock.Advance(2.9);
    client.Poll();
    EXPECT_FALSE(failed);
    clock.Advance(0.2);
    client.Poll();
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, "no answer from 127.0.0.1:" + std::to_string(address.port));
    EXPECT_FALSE(connected);
    EXPECT_EQ(client.State(), ClientState::Disconnected);
    EXPECT_TRUE(logs.Contains("could not connect"));

    enet_socket_destroy(silent);
    enet_deinitialize();
}

TEST(LoopbackConnect, DisconnectGivesUpOnAServerThatNeverAnswers) {
    log::LogCapture logs;
    NetServer server;
    ServerOptions options;
    options.bindAddress = "127.0.0.1";
    ASSERT_TRUE(server.Start(options));
    ManualClock clock;
    NetClient client(clock);
    std::optional<DisconnectReason> ended;
    client.onDisconnected = [&](DisconnectReason r) { ended = r; };
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil({{&server}, {&client}}, [&] { return client.IsConnected(); }));
    // From here on the server is never polled again, as if its process hung.
    client.Disconnect();
    PumpFor({{}, {&client}}, 0.02);
    EXPECT_EQ(client.State(), ClientState::Disconnecting);
    EXPECT_FALSE(ended);
    clock.Advance(NetClient::kDisconnectGraceSeconds);
    client.Poll();
    EXPECT_EQ(client.State(), ClientState::Disconnected);
    EXPECT_EQ(ended, DisconnectReason::Closed);
}

TEST(LoopbackConnect, RefusesAnAddressThatIsNotHostAndPort) {
    log::LogCapture logs;
    ManualClock clock;
    NetClient client(clock);
    EXPECT_FALSE(client.Connect(std::string_view("127.0.0.1")));
    EXPECT_FALSE(client.Connect(std::string_view("127.0.0.1:99999")));
    EXPECT_TRUE(logs.Contains("is not a HOST:PORT address"));
    EXPECT_EQ(client.State(), ClientState::Disconnected);
}

}  // namespace
}  // namespace dm::net
