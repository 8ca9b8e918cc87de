// The in-process link of a host: the same messages and handlers as over ENet, delivered on the next poll.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/net/local_connection.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "test_messages.h"

namespace dm::net {
namespace {

using test::HelloMsg;
using test::LoginMsg;
using test::SecretMsg;

// The levels go out as 3, 1, 2, so neither sorting nor reversing them could pass for sending
// order.
TEST(LocalConnectionPair, DeliversInOrderOnlyWhenTheReceiverPolls) {
    auto [a, b] = LocalConnection::CreatePair(1, 2);
    MessageRegistry registry;
    std::vector<int32_t> levels;
    registry.On<HelloMsg>(
        [&](Connection& from, const HelloMsg& m) {
            // The handler is given the receiving end, the one it can answer on, not the sender's.
            EXPECT_EQ(&from, b.get());
            levels.push_back(m.level);
        },
        NeedsLogin::No);
    for (int32_t level : {3, 1, 2}) EXPECT_TRUE(a->Send(HelloMsg{"x", level}));
    EXPECT_TRUE(levels.empty());
    b->DeliverArrived(registry);
    EXPECT_EQ(levels, (std::vector<int32_t>{3, 1, 2}));
    // A second delivery finds nothing: each message is handed over once.
    b->DeliverArrived(registry);
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_EQ(a->Traffic().messagesSent, 3u);
    EXPECT_EQ(b->Traffic().messagesReceived, 3u);
    // Both ends must count the same bytes for a message, although no socket is involved.
    EXPECT_EQ(a->Traffic().bytesSent, b->Traffic().bytesReceived);
}

TEST(LocalConnectionPair, AnAnswerSentWhileDeliveringWaitsForTheNextPoll) {
    auto [a, b] = LocalConnection::CreatePair(1, 2);
    MessageRegistry registry;
    int received = 0;
    // Each end answers what it gets; without the snapshot per poll this would never stop.
    registry.On<HelloMsg>(
        [&](Connection& c, const HelloMsg& m) {
            ++received;
            c.Send(HelloMsg{m.name, m.level + 1});
        },
        NeedsLogin::No);
    // Both ends share one registry, so the handler runs for either. Level 0 reaches b, whose
    // answer of level 1 waits until a polls; a's own answer then stays queued, which leaves the
    // count at 2.
    a->Send(HelloMsg{"ping", 0});
    b->DeliverArrived(registry);
    EXPECT_EQ(received, 1);
    a->DeliverArrived(registry);
    EXPECT_EQ(received, 2);
}

TEST(LocalConnectionPair, WhatWasSentBeforeTheCloseStillArrives) {
    auto [a, b] = LocalConnection::CreatePair(1, 2);
    MessageRegistry registry;
    int received = 0;
    registry.On<HelloMsg>([&](Connection&, const HelloMsg&) { ++received; }, NeedsLogin::No);
    a->Send(HelloMsg{"bye", 1});
    a->Disconnect(static_cast<DisconnectReason>(kFirstGameReason));
    // The closing end refuses new messages at once, while the other end still has one to read.
    EXPECT_FALSE(a->Send(HelloMsg{"too late", 2}));
    EXPECT_EQ(b->CheckEnded(), std::nullopt) << "the last message is still on its way";
    // Delivery comes first: only after the queue has been read does CheckEnded report the reason
    // given to Disconnect.
    b->DeliverArrived(registry);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(b->CheckEnded(), static_cast<DisconnectReason>(kFirstGameReason));
    EXPECT_FALSE(b->IsOpen());
    EXPECT_FALSE(b->Send(HelloMsg{"to nobody", 3}));
}

TEST(LocalConnectionPair, DestroyingOneEndClosesTheOther) {
    auto [a, b] = LocalConnection::CreatePair(1, 2);
    // No Disconnect was called, so the other end sees the plain Closed reason.
    a.reset();
    EXPECT_EQ(b->CheckEnded(), DisconnectReason::Closed);
}

// A host: server and its own client in one process, no socket at all.
class HostTest : public testing::Test {
protected:
    // Sets up every callback and handler before any test connects, so no event is missed. The
    // server answers a hello, a login marks its connection as authenticated, and a secret is
    // recorded only on a connection so marked. The rest is written to the vectors and counters the
    // tests read.
    HostTest() {
        server.onConnected = [this](Connection& c) { serverConnected.push_back(c.Id()); };
        server.onDisconnected = [this](Connection& c, DisconnectReason r) { serverEnded.push_back({c.Id(), r}); };
        server.Messages().On<LoginMsg>([](Connection& c, const LoginMsg&) { c.SetAuthenticated(true); },
                                       NeedsLogin::No);
        server.Messages().On<HelloMsg>(
            [](Connection& c, const HelloMsg& m) {
                c.Send(HelloMsg{"server saw " + m.name.value_or("none"), m.level});
            },
            NeedsLogin::No);
        server.Messages().On<SecretMsg>([this](Connection&, const SecretMsg& m) { secrets.push_back(m.gold); },
                                        NeedsLogin::Yes);
        client.onConnected = [this](Connection&) { ++clientConnected; };
        client.onDisconnected = [this](DisconnectReason r) { clientEnded.push_back(r); };
        // The name is optional and dereferenced unchecked, so whatever a test lets the server send
        // as a hello needs a name.
        client.Messages().On<HelloMsg>([this](Connection&, const HelloMsg& m) { replies.push_back(*m.name); },
                                       NeedsLogin::No);
    }
    // The server goes first, so what the client sent before the call can be answered and heard
    // within one call. What the client sends during its own poll waits for the next call.
    void PollBoth() {
        server.Poll();
        client.Poll();
    }

    // Declared before the client, which is constructed with it.
    ManualClock clock;
    NetServer server;
    NetClient client{clock};
    std::vector<ConnectionId> serverConnected;
    std::vector<std::pair<ConnectionId, DisconnectReason>> serverEnded;
    int clientConnected = 0;
    std::vector<DisconnectReason> clientEnded;
    std::vector<std::string> replies;
    std::vector<int64_t> secrets;
    log::LogCapture logs;
};

TEST_F(HostTest, ConnectsAndExchangesThroughTheSameHandlers) {
    ASSERT_TRUE(client.ConnectLocal(server));
    EXPECT_TRUE(client.IsLocal());
    // Connecting locally is not immediate either: the client reports itself connected only after
    // polling, as it would over a socket.
    EXPECT_EQ(client.State(), ClientState::Connecting);
    PollBoth();
    ASSERT_EQ(serverConnected.size(), 1u);
    EXPECT_EQ(clientConnected, 1);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(server.Find(serverConnected[0])->Address(), "local");

    EXPECT_TRUE(client.Send(HelloMsg{"hi", 5}));
    // Polling the client alone brings nothing, because the server has not yet handled the hello.
    client.Poll();
    EXPECT_TRUE(replies.empty());
    server.Poll();  // handles the hello, answers
    EXPECT_TRUE(replies.empty());
    client.Poll();
    EXPECT_EQ(replies, std::vector<std::string>{"server saw hi"});
    EXPECT_EQ(client.Traffic().bytesSent, server.Traffic().bytesReceived);
    EXPECT_EQ(client.Traffic().bytesReceived, server.Traffic().bytesSent);
}

TEST_F(HostTest, LoginRequiredMessagesWaitForTheLogin) {
    client.ConnectLocal(server);
    PollBoth();
    // All three arrive in one server poll and are checked one at a time: 5 is dropped, the login
    // then takes effect, and 6 gets through. A dropped message does not close the link.
    client.Send(SecretMsg{5});
    client.Send(LoginMsg{"host"});
    client.Send(SecretMsg{6});
    PollBoth();
    EXPECT_EQ(secrets, std::vector<int64_t>{6});
    EXPECT_TRUE(logs.Contains("SecretMsg needs a logged-in connection; dropped"));
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(HostTest, ClientDisconnectReachesTheServer) {
    client.ConnectLocal(server);
    PollBoth();
    client.Disconnect();
    // The end is not reported from inside Disconnect; the callback and the final state come with a
    // later poll.
    EXPECT_EQ(client.State(), ClientState::Disconnecting);
    PollBoth();
    EXPECT_EQ(client.State(), ClientState::Disconnected);
    EXPECT_EQ(clientEnded, std::vector<DisconnectReason>{DisconnectReason::Closed});
    ASSERT_EQ(serverEnded.size(), 1u);
    EXPECT_EQ(serverEnded[0].second, DisconnectReason::Closed);
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

TEST_F(HostTest, ServerKickCarriesItsReasonAndTheLastMessage) {
    // Reasons from kFirstGameReason upward are passed through unchanged, so the client and the
    // server's own callback see the same value.
    auto kicked = static_cast<DisconnectReason>(kFirstGameReason + 1);
    client.ConnectLocal(server);
    PollBoth();
    // Sent before the disconnect, so it must still be heard although both are queued for the same
    // poll.
    server.Send(serverConnected[0], HelloMsg{"you are kicked", 0});
    server.Disconnect(serverConnected[0], kicked);
    PollBoth();
    EXPECT_EQ(replies, std::vector<std::string>{"you are kicked"});
    EXPECT_EQ(clientEnded, std::vector<DisconnectReason>{kicked});
    ASSERT_EQ(serverEnded.size(), 1u);
    EXPECT_EQ(serverEnded[0].second, kicked);
}

TEST_F(HostTest, MalformedDataClosesTheLinkOnBothSides) {
    client.ConnectLocal(server);
    PollBoth();
    const uint8_t garbage[] = {0x00, 0x01, 0xFF};  // HelloMsg's id with a cut-off string
    // The first packet holds only the two id bytes, the second all three. The first already closes
    // the link, so the second is never parsed and one warning is logged.
    ASSERT_TRUE(client.ServerConnection()->SendPacket(std::span<const uint8_t>(garbage, 2)));
    ASSERT_TRUE(client.ServerConnection()->SendPacket(garbage));
    PollBoth();
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u) << "only the first bad packet is read";
    EXPECT_TRUE(logs.Contains("malformed HelloMsg"));
    EXPECT_EQ(clientEnded, std::vector<DisconnectReason>{DisconnectReason::Malformed});
    ASSERT_EQ(serverEnded.size(), 1u);
    EXPECT_EQ(serverEnded[0].second, DisconnectReason::Malformed);
}

TEST_F(HostTest, StoppingTheServerEndsTheLocalClient) {
    client.ConnectLocal(server);
    PollBoth();
    server.Stop();
    // Stop reports the end to the server's callback before it returns, without a poll. The client
    // learns of it on its own next poll.
    ASSERT_EQ(serverEnded.size(), 1u);
    EXPECT_EQ(serverEnded[0].second, DisconnectReason::ServerStopping);
    client.Poll();
    EXPECT_EQ(clientEnded, std::vector<DisconnectReason>{DisconnectReason::ServerStopping});
    EXPECT_FALSE(client.Send(HelloMsg{"anyone?", 0}));
}

TEST_F(HostTest, ACallbackMayConnectAgainAfterTheEnd) {
    // Replaces the fixture's handler, so clientEnded stays empty here. Connecting from inside the
    // callback works only if the client has let go of the old link before calling it.
    client.onDisconnected = [this](DisconnectReason) { client.ConnectLocal(server); };
    client.ConnectLocal(server);
    PollBoth();
    client.Disconnect();
    // This poll ends the first link, and the callback starts the second within it. The state is
    // therefore Connecting again, and one more round is needed to complete the connection.
    PollBoth();
    EXPECT_EQ(client.State(), ClientState::Connecting);
    PollBoth();
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(serverConnected.size(), 2u);
    EXPECT_NE(serverConnected[0], serverConnected[1]) << "connection ids are not reused";
}

}  // namespace
}  // namespace dm::net
