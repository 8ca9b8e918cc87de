// What one client may cost a NetServer, over real ENet on 127.0.0.1: message budgets, the messages taken
// per Poll, the login deadline, the connections per address and the ceiling of what waits unsent. The
// budgets and the deadline run on a manual clock, so every count below is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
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

// A NetClient that records what happened to it. The callbacks capture `this`, so an instance has
// to stay where it was built.
struct Client {
    explicit Client(const Clock& clock) : net(clock) {
        net.onConnected = [this](Connection&) { connected = true; };
        net.onDisconnected = [this](DisconnectReason r) { ended = r; };
        // The server echoes the name it got, and each hello these tests send through a Client has
        // one, so the optional is dereferenced unchecked.
        net.Messages().On<HelloMsg>([this](Connection&, const HelloMsg& m) { heard.push_back(*m.name); },
                                    NeedsLogin::No);
    }
    NetClient net;
    bool connected = false;
    std::optional<DisconnectReason> ended;
    std::vector<std::string> heard;
};

// A server whose callbacks keep books for the tests: an id is in `live` from its connect to its
// disconnect, then in `ended` with the reason. A test changes `options` first and then calls
// Start, which hands them to the server. Clients run on real time, while the server's budgets
// follow `budgetClock`, which moves only when a test sets it.
class ServerLimitsTest : public testing::Test {
protected:
    ServerLimitsTest() {
        server.onConnected = [this](Connection& c) { live[c.Id()] = true; };
        server.onDisconnected = [this](Connection& c, DisconnectReason r) {
            live.erase(c.Id());
            ended[c.Id()] = r;
        };
        // Any LoginMsg logs its sender in; the contents are not looked at.
        server.Messages().On<LoginMsg>([](Connection& c, const LoginMsg&) { c.SetAuthenticated(true); },
                                       NeedsLogin::No);
        // Each handled hello is counted and echoed, so `hellos` shows what got past the limits and
        // a client's `heard` shows what came back.
        server.Messages().On<HelloMsg>(
            [this](Connection& c, const HelloMsg& m) {
                hellos.push_back(m.name.value_or("?"));
                ++hellosFrom[c.Id()];
                c.Send(HelloMsg{m.name, m.level});
            },
            NeedsLogin::No);
        server.Messages().On<SecretMsg>([](Connection&, const SecretMsg&) {}, NeedsLogin::Yes);
        options.bindAddress = "127.0.0.1";
        options.stopGraceSeconds = 0.1;
        options.clock = &budgetClock;
    }
    void Start() { ASSERT_TRUE(server.Start(options)); }
    // Only polls made through here count towards `maxMessagesPerPoll`; those PumpUntil makes on
    // the server itself do not.
    void Poll() {
        server.Poll();
        maxMessagesPerPoll = std::max(maxMessagesPerPoll, server.LastPoll().messages);
    }
    // The server's id of its newest connection.
    ConnectionId Newest() const { return live.empty() ? kNoConnection : live.rbegin()->first; }
    // Waits for both ends, because the client and the server learn of the connection at different
    // moments; after it Newest() is this client's id. The size is taken before connecting, so
    // nobody else may leave meanwhile.
    void ConnectClient(Client& c) {
        const size_t before = live.size();
        ASSERT_TRUE(c.net.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(PumpUntil({{&server}, {&c.net}}, [&] { return c.connected && live.size() > before; }));
    }
    // Counts lines, not occurrences: a line that has the fragment twice counts once.
    size_t LinesWith(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : logs.Lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    std::string AllText() const {
        std::string text;
        for (const auto& line : logs.Lines()) text += line.text + "\n";
        return text;
    }

    log::LogCapture logs;
    MonotonicClock clock;
    // Declared before the server and so destroyed after it, since the server's options point at
    // this clock.
    ManualClock budgetClock{100};
    ServerOptions options;
    NetServer server;
    std::map<ConnectionId, bool> live;
    std::map<ConnectionId, DisconnectReason> ended;
    std::vector<std::string> hellos;
    std::map<ConnectionId, size_t> hellosFrom;
    size_t maxMessagesPerPoll = 0;
};

TEST_F(ServerLimitsTest, MessagesOverTheirBudgetAreDroppedAndAConnectionThatKeepsAtItIsClosedWithOneLine) {
    // A refill rate of 0 and a burst of 10: forgiven drops never come back.
    options.receive.forgivenDrops = {0, 10};
    Start();
    server.Messages().SetBudget(HelloMsg::kId, {0.5, 5});
    Client c(clock);
    ConnectClient(c);
    const ConnectionId id = Newest();
    // Far more than the 5 + 10 + 1 = 16 messages it takes to be closed, so the close comes with
    // most of them still unhandled.
    for (int i = 0; i < 200; ++i) c.net.Send(HelloMsg{"hi " + std::to_string(i), i});
    ASSERT_TRUE(PumpUntil({{&server}, {&c.net}}, [&] { return c.ended.has_value() && ended.count(id); }));
    // The clock stood still: the burst was handled, ten drops were forgiven, the eleventh closed.
    EXPECT_EQ(hellos, (std::vector<std::string>{"hi 0", "hi 1", "hi 2", "hi 3", "hi 4"}));
    // The echoes sent before the close still arrive ahead of the disconnect.
    EXPECT_EQ(c.heard.size(), 5u);
    EXPECT_EQ(*c.ended, DisconnectReason::OverBudget);
    EXPECT_EQ(ended.at(id), DisconnectReason::OverBudget);
    EXPECT_EQ(LinesWith("keeps sending more than its budget"), 1u);
    EXPECT_TRUE(logs.Contains("closing after dropping 11 message(s) (11 HelloMsg)")) << AllText();
}

TEST_F(ServerLimitsTest, WarningsAboutOneConnectionAreAFewAndACount) {
    options.receive.warningsPerInterval = 3;
    Start();
    Client c(clock);
    ConnectClient(c);
    // The client never logs in, so each of the 500 is refused with a warning: 3 are written and
    // 497 held back.
    for (int i = 0; i < 500; ++i) c.net.Send(SecretMsg{i});
    ASSERT_TRUE(PumpUntil({{&server}, {&c.net}}, [&] { return server.Traffic().messagesReceived >= 500; }));
    EXPECT_EQ(LinesWith("needs a logged-in connection"), 3u);
    // The number held back is written when the connection ends, so the test has to end it before
    // looking for that line.
    c.net.Disconnect();
    ASSERT_TRUE(PumpUntil({{&server}, {&c.net}}, [&] { return live.empty(); }));
    EXPECT_EQ(LinesWith("497 more warning(s) about it were not written"), 1u) << AllText();
}

TEST_F(ServerLimitsTest, APollTakesAtMostItsShareOfMessagesAndTheRestComeLaterInOrder) {
    options.messagesPerPoll = 50;
    Start();
    RawPeer raw(server.Port());
    ASSERT_TRUE(PumpUntil({{&server}, {}}, [&] {
        raw.Service();
        return raw.connected && !live.empty();
    }));
    constexpr int kSent = 1000;
    for (int i = 0; i < kSent; ++i) raw.Send(test::Encode(HelloMsg{std::to_string(i), i}));
    // No endpoints are given to the pump, because the condition polls the server through Poll() to
    // record each poll's count. At 50 a poll, 1000 messages need at least 20 polls.
    ASSERT_TRUE(PumpUntil({{}, {}}, [&] {
        raw.Service();
        Poll();
        return hellos.size() == kSent;
    }));
    EXPECT_LE(maxMessagesPerPoll, 50u);
    EXPECT_GE(maxMessagesPerPoll, 1u);
    for (int i = 0; i < kSent; ++i) ASSERT_EQ(hellos[static_cast<size_t>(i)], std::to_string(i));
}

TEST_F(ServerLimitsTest, ThePollsShareGoesToTheConnectionsInTurn) {
    options.messagesPerPoll = 50;
    Start();
    RawPeer a(server.Port()), b(server.Port());
    ASSERT_TRUE(PumpUntil({{&server}, {}}, [&] {
        a.Service();
        b.Service();
        return a.connected && b.connected && live.size() == 2;
    }));
    for (int i = 0; i < 400; ++i) {
        a.Send(test::Encode(HelloMsg{"a", i}));
        b.Send(test::Encode(HelloMsg{"b", i}));
    }
    // Everything is on the server's socket before it polls once.
    for (int i = 0; i < 20; ++i) {
        // Only the senders are serviced here, for about 100 ms of real time, so the packets pile
        // up unread at the server.
        a.Service();
        b.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    server.Poll();
    EXPECT_EQ(server.LastPoll().messages, 50u);
    EXPECT_TRUE(server.LastPoll().budgetSpent);
    // Checked first, since a connection that got no turn would have no entry and the loop below
    // would pass over it.
    ASSERT_EQ(hellosFrom.size(), 2u);
    for (const auto& [id, count] : hellosFrom) EXPECT_NEAR(static_cast<double>(count), 25.0, 2.0) << id;
}

TEST_F(ServerLimitsTest, ABatchOverTheSizeLimitIsMalformed) {
    Start();
    RawPeer raw(server.Port());
    ASSERT_TRUE(PumpUntil({{&server}, {}}, [&] {
        raw.Service();
        return raw.connected && !live.empty();
    }));
    std::vector<uint8_t> batch;
    const std::vector<uint8_t> hello = test::Encode(HelloMsg{"x", 1});
    while (batch.size() <= kMaxMessageSize) AppendToBatch(batch, hello);
    // Each hello in the batch is valid and only the total is too large, by less than one more
    // append. That no hello was handled shows the batch is refused as a whole.
    raw.Send(batch);
    ASSERT_TRUE(PumpUntil({{&server}, {}}, [&] {
        raw.Service();
        return raw.disconnectData.has_value();
    }));
    EXPECT_EQ(*raw.disconnectData, static_cast<uint32_t>(DisconnectReason::Malformed));
    EXPECT_TRUE(hellos.empty());
    EXPECT_TRUE(logs.Contains("over the 65536 byte limit; closing")) << AllText();
}

TEST_F(ServerLimitsTest, AConnectionThatDoesNotLogInByTheDeadlineIsClosed) {
    options.loginDeadline = 10;
    Start();
    Client late(clock), prompt(clock);
    ConnectClient(late);
    // Taken before the second client connects, as Newest() would then name that one.
    const ConnectionId lateId = Newest();
    ConnectClient(prompt);
    prompt.net.Send(LoginMsg{"me"});
    // Both connected at 100, so a deadline of 10 s falls at 110 and 109.9 is just short of it. The
    // pump lets real time pass, in which the login arrives, without moving this clock.
    budgetClock.Set(109.9);
    PumpFor({{&server}, {&late.net, &prompt.net}}, 0.2);
    EXPECT_EQ(live.size(), 2u) << "not yet";
    budgetClock.Set(110);
    ASSERT_TRUE(PumpUntil({{&server}, {&late.net, &prompt.net}},
                          [&] { return late.ended.has_value() && ended.count(lateId); }));
    EXPECT_EQ(*late.ended, DisconnectReason::LoginTimeout);
    EXPECT_EQ(ended.at(lateId), DisconnectReason::LoginTimeout);
    EXPECT_FALSE(prompt.ended.has_value());
    EXPECT_EQ(live.size(), 1u);
    EXPECT_TRUE(logs.Contains("did not log in within 10 s; closing"));
}

TEST_F(ServerLimitsTest, OneAddressHasAtMostItsConnectionsAndARefusedPeerHearsWhy) {
    options.connectionsPerAddress = 2;
    Start();
    Client a(clock), b(clock), c(clock), d(clock);
    ConnectClient(a);
    ConnectClient(b);
    // Connected by hand: ConnectClient would wait for a connection that the server refuses.
    ASSERT_TRUE(c.net.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil({{&server}, {&a.net, &b.net, &c.net}}, [&] { return c.ended.has_value(); }));
    EXPECT_EQ(*c.ended, DisconnectReason::TooManyConnections);
    EXPECT_EQ(server.ConnectionCount(), 2u);
    EXPECT_EQ(server.RefusedConnections(), 1u);
    EXPECT_TRUE(logs.Contains("it has 2 connection(s) already")) << AllText();
    // One leaves: there is room again.
    a.net.Disconnect();
    // The server must have noticed the departure before the next client tries, or the address
    // would still count as full.
    ASSERT_TRUE(PumpUntil({{&server}, {&a.net, &b.net}}, [&] { return live.size() == 1; }));
    ASSERT_TRUE(d.net.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil({{&server}, {&b.net, &d.net}}, [&] { return d.connected && live.size() == 2; }));
    EXPECT_FALSE(d.ended.has_value());
}

TEST_F(ServerLimitsTest, AClientThatDoesNotReadIsClosedAtTheCeilingOfWhatWaitsForIt) {
    // Room for about sixteen of the 4000 byte texts below (16 * 4000 = 64000 of 65536), hence the
    // loose bounds of 10 and 1000 on the count.
    options.unsentCeiling = 64 * 1024;
    Start();
    Client c(clock);
    ConnectClient(c);
    Connection* theirs = server.Find(Newest());
    ASSERT_NE(theirs, nullptr);
    // The client polls no more: nothing it is sent is acknowledged, so it waits on the server.
    const std::string text(4000, 'x');
    int sent = 0;
    // A failed Send ends the loop before another Poll, so `theirs` is asked for its reason right
    // after the close.
    for (; sent < 1000 && theirs->Send(HelloMsg{text, sent}); ++sent) server.Poll();
    EXPECT_GT(sent, 10);
    EXPECT_LT(sent, 1000);
    EXPECT_EQ(theirs->ClosedWith(), DisconnectReason::NotReading);
    EXPECT_EQ(LinesWith("it is not reading; closing"), 1u);
    // Polling the client again lets it read what was waiting and learn why it was closed.
    ASSERT_TRUE(PumpUntil({{&server}, {&c.net}}, [&] { return c.ended.has_value(); }));
    EXPECT_EQ(*c.ended, DisconnectReason::NotReading);
}

}  // namespace
}  // namespace dm::net
