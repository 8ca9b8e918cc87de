// A datagram the kernel refuses to send is one connection's problem: over real ENet on 127.0.0.1, one
// server-side peer is pointed at port 0, which the kernel refuses to send to (EINVAL, as a firewall
// dropping the server's own packets gives EPERM). The other client must still be serviced in the
// same Poll, and the failures are logged once per interval with their count.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/enet_connection.h"
#include "pump.h"
#include "test_messages.h"

namespace dm::net {
namespace {

using test::HelloMsg;
using test::PumpUntil;

struct Client {
    explicit Client(const Clock& clock) : net(clock) {
        net.onConnected = [this](Connection&) { connected = true; };
        net.Messages().On<HelloMsg>([this](Connection&, const HelloMsg& m) { heard.push_back(*m.name); },
                                    NeedsLogin::No);
    }
    NetClient net;
    bool connected = false;
    std::vector<std::string> heard;
};

size_t LinesWith(const log::LogCapture& logs, const std::string& fragment) {
    size_t n = 0;
    for (const auto& line : logs.Lines())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST(FailedSendTest, AFailingPeerLeavesTheOthersServicedInTheSamePollAndIsLoggedOncePerIntervalWithACount) {
    log::LogCapture logs;
    MonotonicClock clock;
    ManualClock lineClock{100};
    NetServer server;
    std::vector<ConnectionId> ids;
    std::vector<std::string> hellos;
    server.onConnected = [&](Connection& c) { ids.push_back(c.Id()); };
    server.Messages().On<HelloMsg>(
        [&](Connection& c, const HelloMsg& m) {
            hellos.push_back(*m.name);
            c.Send(HelloMsg{m.name, m.level});
        },
        NeedsLogin::No);
    ServerOptions options;
    options.bindAddress = "127.0.0.1";
    options.stopGraceSeconds = 0.1;
    options.clock = &lineClock;
    ASSERT_TRUE(server.Start(options));

    // The failing client connects first: ENet's send pass walks the peers in table order, so its datagram
    // is tried before the healthy client's in every pass.
    Client failing(clock), healthy(clock);
    ASSERT_TRUE(failing.net.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil({{&server}, {&failing.net}}, [&] { return failing.connected && ids.size() == 1; }));
    ASSERT_TRUE(healthy.net.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpUntil({{&server}, {&healthy.net}}, [&] { return healthy.connected && ids.size() == 2; }));
    auto* failingEnd = static_cast<EnetConnection*>(server.Find(ids[0]));
    auto* healthyEnd = static_cast<EnetConnection*>(server.Find(ids[1]));
    ASSERT_LT(failingEnd->Peer()->incomingPeerID, healthyEnd->Peer()->incomingPeerID);
    failingEnd->Peer()->address.port = 0;

    // Each round: the healthy client's message waits in the server's socket, the failing peer has a
    // message to send, and the server polls once.
    auto round = [&](int n) {
        const std::string name = "healthy " + std::to_string(n);
        healthy.net.Send(HelloMsg{name, n});
        healthy.net.Flush();
        // Loopback delivers at once; the pause only covers a busy machine's scheduling.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Send(ids[0], HelloMsg{"to the failing peer " + std::to_string(n), n});
        server.Poll();
        server.Flush();
        return !hellos.empty() && hellos.back() == name;
    };
    for (int n = 0; n < 5; ++n) EXPECT_TRUE(round(n)) << "round " << n << ": the healthy client was not serviced";
    EXPECT_GE(server.FailedSends(), 5u);
    // The clock of the server's limits stood still: one line, for the first failure.
    EXPECT_EQ(LinesWith(logs, "could not be sent"), 1u);
    EXPECT_TRUE(logs.Contains("net: 1 datagram(s) to clients could not be sent")) << logs.Lines().front().text;
    EXPECT_TRUE(logs.Contains("Invalid argument"));
    EXPECT_FALSE(logs.Contains("failed to service"));

    // An interval later the next failure writes the next line, with every failure since the first.
    const uint64_t sinceFirst = server.FailedSends() - 1;
    lineClock.Advance(SendFailures::kLineInterval);
    EXPECT_TRUE(round(5));
    EXPECT_EQ(LinesWith(logs, "could not be sent"), 2u);
    EXPECT_TRUE(logs.Contains("net: " + std::to_string(sinceFirst + 1) + " datagram(s) to clients could not be sent"))
        << logs.Texts(spdlog::level::warn).back();

    // The healthy client hears every answer.
    ASSERT_TRUE(PumpUntil({{&server}, {&healthy.net}}, [&] { return healthy.heard.size() == 6; }));
    EXPECT_EQ(healthy.heard.back(), "healthy 5");
    EXPECT_TRUE(failing.heard.empty());
}

}  // namespace
}  // namespace dm::net
