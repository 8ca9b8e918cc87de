// Forged ENet connect datagrams against a NetServer on loopback, from a plain UDP socket on 127.0.0.2 that
// never completes a handshake: the attempts over the budgets are dropped unanswered before they cost a
// peer, the ones let in get one reply smaller than what they sent and are gone quickly, and an honest
// client on 127.0.0.1 connects while the flood runs. The connect budgets run on a manual clock that
// stands still, so exactly the bursts are let in.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "pump.h"

namespace dm::net {
namespace {

using test::PumpUntil;

constexpr size_t kConnectDatagram = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect);

// A UDP socket on its own loopback address that sends connect datagrams as ENet's client would, each with
// a new connect id, and reads whatever comes back.
class Forger {
public:
    Forger(const char* from, uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        bound = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        server_.sin_family = AF_INET;
        server_.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &server_.sin_addr);
    }
    ~Forger() {
        if (fd_ >= 0) ::close(fd_);
    }
    void SendConnect() {
        struct [[gnu::packed]] {
            ENetProtocolHeader header;
            ENetProtocolConnect connect;
        } datagram{};
        datagram.header.peerID = htons(static_cast<uint16_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID) |
                                       static_cast<uint16_t>(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
        datagram.header.sentTime = htons(static_cast<uint16_t>(sent_));
        ENetProtocolConnect& c = datagram.connect;
        c.header.command = static_cast<uint8_t>(ENET_PROTOCOL_COMMAND_CONNECT) |
                           static_cast<uint8_t>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
        c.header.channelID = 0xFF;
        c.header.reliableSequenceNumber = htons(1);
        c.incomingSessionID = c.outgoingSessionID = 0xFF;
        c.mtu = htonl(1400);
        c.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        c.channelCount = htonl(1);
        c.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        c.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        c.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        c.connectID = htonl(static_cast<uint32_t>(0x5eed0000u + sent_));
        if (::sendto(fd_, &datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&server_), sizeof server_) ==
            static_cast<ssize_t>(sizeof datagram)) {
            ++sent_;
            bytesSent += sizeof datagram;
        }
    }
    void Read() {
        std::array<uint8_t, 2048> buffer{};
        for (ssize_t n; (n = ::recv(fd_, buffer.data(), buffer.size(), 0)) > 0;) {
            bytesReceived += static_cast<size_t>(n);
            ++datagramsReceived;
        }
    }
    bool bound = false;
    size_t bytesSent = 0;
    size_t bytesReceived = 0;
    size_t datagramsReceived = 0;

private:
    int fd_ = -1;
    sockaddr_in server_{};
    uint32_t sent_ = 0;
};

class ConnectFloodTest : public testing::Test {
protected:
    ConnectFloodTest() {
        options.bindAddress = "127.0.0.1";
        options.stopGraceSeconds = 0.1;
        options.clock = &budgetClock;
        options.connects.attempts = {100, 40};
        options.connects.attemptsPerAddress = {5, 10};
        options.connects.halfOpenSeconds = 1;
    }
    size_t LinesWith(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : logs.Lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    log::LogCapture logs;
    MonotonicClock clock;
    ManualClock budgetClock{100};
    ServerOptions options;
    NetServer server;
};

TEST_F(ConnectFloodTest, AnHonestClientConnectsWhileForgedConnectsAreRefusedAndAnsweredWithFewerBytes) {
    ASSERT_TRUE(server.Start(options));
    Forger forger("127.0.0.2", server.Port());
    ASSERT_TRUE(forger.bound) << "127.0.0.2 is a loopback address on Linux";
    NetClient client(clock);
    bool connected = false;
    client.onConnected = [&](Connection&) { connected = true; };

    size_t mostHalfOpen = 0;
    auto flood = [&] {
        for (int i = 0; i < 20; ++i) forger.SendConnect();
        forger.Read();
        mostHalfOpen = std::max(mostHalfOpen, server.HalfOpenConnections());
        return false;
    };
    // A first wave fills the forger's burst and more, then the client connects while the flood goes on.
    for (int i = 0; i < 10; ++i) {
        flood();
        server.Poll();
    }
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(
        PumpUntil({{&server}, {&client}}, [&] { return flood() || (connected && server.ConnectionCount() == 1); }));
    EXPECT_GE(forger.bytesSent, 200 * kConnectDatagram);

    // The clock stood still: the forger's burst of ten was let in, nothing after it.
    const size_t attempts = forger.bytesSent / kConnectDatagram;
    ASSERT_TRUE(PumpUntil({{&server}, {&client}},
                          [&] { return server.RefusedConnectAttempts().refusedAddressRate + 10 >= attempts; }));
    const ConnectStats refused = server.RefusedConnectAttempts();
    EXPECT_EQ(refused.refusedAddressRate, attempts - 10);
    EXPECT_EQ(refused.refusedRate, 0u);
    EXPECT_EQ(refused.refusedFull, 0u);
    EXPECT_LE(mostHalfOpen, 11u) << "the forger's ten and the client's own handshake";
    EXPECT_EQ(LinesWith("over the connect attempts one address may make"), 1u) << "one line per interval";

    // The ones let in wait out the half-open second, each with its one reply; ENet's own would be 30 s.
    ASSERT_TRUE(PumpUntil(
        {{&server}, {&client}},
        [&] {
            forger.Read();
            return server.HalfOpenConnections() == 0;
        },
        10.0));
    forger.Read();
    EXPECT_EQ(forger.datagramsReceived, 10u) << "one reply for each attempt let in, none sent again";
    EXPECT_LE(forger.bytesReceived, 10 * kConnectDatagram) << "never more than the attempts let in sent";
    EXPECT_TRUE(client.IsConnected()) << "the honest client keeps its connection";
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(ConnectFloodTest, AttemptsOverTheBudgetOfEveryAddressAndOverAFullTableAreRefusedAndLogged) {
    struct Case {
        const char* name;
        Budget attempts;
        size_t peers;
        uint64_t ConnectStats::*counter;
        const char* line;
    };
    const Case cases[] = {
        {"every address", {1, 3}, 64, &ConnectStats::refusedRate, "over the connect attempts of every address"},
        {"full table", {}, 2, &ConnectStats::refusedFull, "the connection table is full (2 peer(s) in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        NetServer limited;
        ServerOptions o = options;
        o.connects.attempts = c.attempts;
        o.connects.attemptsPerAddress = {};
        o.connects.halfOpenSeconds = 30;  // the peers let in stay for the whole case
        o.maxConnections = c.peers;
        ASSERT_TRUE(limited.Start(o));
        Forger forger("127.0.0.3", limited.Port());
        ASSERT_TRUE(forger.bound);
        for (int i = 0; i < 50; ++i) forger.SendConnect();
        ASSERT_TRUE(PumpUntil({{&limited}, {}}, [&] { return limited.RefusedConnectAttempts().*c.counter >= 45; }));
        EXPECT_EQ(limited.RefusedConnectAttempts().Total(), limited.RefusedConnectAttempts().*c.counter);
        EXPECT_EQ(limited.HalfOpenConnections(), std::min<size_t>(c.peers, 3));
        EXPECT_EQ(LinesWith(c.line), 1u);
        limited.Stop();
    }
}

}  // namespace
}  // namespace dm::net
