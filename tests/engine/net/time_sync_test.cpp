// The client's estimate of the server's network time, from pings and pongs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/net/time_sync.h"
#include "pump.h"
#include "test_messages.h"

namespace dm::net {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Encode;

TEST(TimeSyncMessages, RoundTripAndRefuseTimesThatAreNotNumbers) {
    PongMsg pong{12.5, 3600.25};
    Bytes packet = Encode(pong);
    // The worked example of docs/protocol.md.
    EXPECT_EQ(packet, (Bytes{0x02, 0x00, 0, 0, 0, 0, 0, 0, 0x29, 0x40, 0, 0, 0, 0, 0x80, 0x20, 0xAC, 0x40}));
    NetReader r(std::span<const uint8_t>(packet).subspan(2));
    PongMsg back;
    back.Read(r);
    EXPECT_TRUE(r.Ok() && r.AtEnd());
    EXPECT_EQ(back.clientTime, 12.5);
    EXPECT_EQ(back.serverTime, 3600.25);

    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Bytes ping = Encode(PingMsg{bad});
        NetReader pr(std::span<const uint8_t>(ping).subspan(2));
        PingMsg p;
        p.Read(pr);
        EXPECT_EQ(pr.Error(), ReadError::Invalid);
        EXPECT_STREQ(pr.ErrorText(), "time is not a finite number");
    }
}

// A host-style pair over the in-process link with a manual clock on each side, so the round trip is
// exactly what the test makes it.
class TimeSyncTest : public testing::Test {
protected:
    TimeSyncTest() {
        client.onDisconnected = [this](DisconnectReason r) { ended = r; };
        AnswerPings(server.Messages(), serverClock);
        estimate.Register(client.Messages());
        client.ConnectLocal(server);
        server.Poll();
        client.Poll();
    }
    // One exchange: the ping leaves now, the server answers `toServer` later, the pong lands `back` after.
    void RoundTrip(double toServer, double back) {
        estimate.Update(*client.ServerConnection());
        clientClock.Advance(toServer);
        serverClock.Advance(toServer);
        server.Poll();
        clientClock.Advance(back);
        serverClock.Advance(back);
        client.Poll();
    }

    log::LogCapture logs;
    ManualClock serverClock{1000.0};
    ManualClock clientClock{5.0};
    NetServer server;
    NetClient client{clientClock};
    ServerTimeEstimate estimate{clientClock, 2.0};
    std::optional<DisconnectReason> ended;
};

TEST_F(TimeSyncTest, BeforeAnyPongTheEstimateIsTheLocalClock) {
    EXPECT_FALSE(estimate.IsSynchronized());
    EXPECT_EQ(estimate.Now(), 5.0);
    EXPECT_EQ(estimate.RoundTripTime(), 0.0);
}

TEST_F(TimeSyncTest, OneSymmetricRoundTripGivesTheServersTime) {
    RoundTrip(0.1, 0.1);
    ASSERT_TRUE(estimate.IsSynchronized());
    EXPECT_NEAR(estimate.RoundTripTime(), 0.2, 1e-9);
    EXPECT_NEAR(estimate.Now(), serverClock.Now(), 1e-9);
    clientClock.Advance(30);
    serverClock.Advance(30);
    EXPECT_NEAR(estimate.Now(), serverClock.Now(), 1e-9) << "the estimate runs with the local clock";
}

TEST_F(TimeSyncTest, AnAsymmetricTripIsOffByAtMostHalfTheRoundTrip) {
    RoundTrip(0.3, 0.0);  // all of the delay on the way there
    EXPECT_NEAR(estimate.RoundTripTime(), 0.3, 1e-9);
    EXPECT_LE(std::abs(estimate.Now() - serverClock.Now()), 0.15 + 1e-9);
}

TEST_F(TimeSyncTest, PingsGoOutAtTheInterval) {
    size_t pings = 0;
    auto count = [&] { pings = server.Traffic().messagesReceived; };
    for (int frame = 0; frame < 8; ++frame) {  // 8 frames of 0.25 s: one ping only
        estimate.Update(*client.ServerConnection());
        clientClock.Advance(0.25);
        server.Poll();
        client.Poll();
    }
    count();
    EXPECT_EQ(pings, 1u);
    for (int frame = 0; frame < 8; ++frame) {  // the first of these is at the 2 s mark
        estimate.Update(*client.ServerConnection());
        clientClock.Advance(0.25);
        server.Poll();
        client.Poll();
    }
    count();
    EXPECT_EQ(pings, 2u);
    EXPECT_EQ(estimate.Samples(), 2u);
}

TEST_F(TimeSyncTest, ALateSampleMovesTheEstimateOnlyPartWay) {
    RoundTrip(0.05, 0.05);
    double before = estimate.Offset();
    // The server's clock jumps ahead by a second: one sample must not jump the client's clock with it.
    serverClock.Advance(1.0);
    clientClock.Advance(2.0);
    serverClock.Advance(2.0);
    RoundTrip(0.05, 0.05);
    double after = estimate.Offset();
    EXPECT_GT(after, before + 0.05);
    EXPECT_LT(after, before + 0.5);
    // Further samples at the new offset converge on it.
    for (int i = 0; i < 60; ++i) {
        clientClock.Advance(2.0);
        serverClock.Advance(2.0);
        RoundTrip(0.05, 0.05);
    }
    EXPECT_NEAR(estimate.Offset(), before + 1.0, 1e-3);
    EXPECT_NEAR(estimate.RoundTripTime(), 0.1, 1e-9);
}

TEST_F(TimeSyncTest, APongFromTheFutureIsIgnored) {
    server.Find(server.ConnectionIds()[0])->Send(PongMsg{clientClock.Now() + 10, 2000});
    client.Poll();
    EXPECT_FALSE(estimate.IsSynchronized());
    EXPECT_TRUE(logs.Contains("pong for a ping 10.000 s in the future; ignored"));
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(TimeSyncTest, APongThatIsNotANumberIsMalformed) {
    server.Find(server.ConnectionIds()[0])->Send(PongMsg{clientClock.Now(), std::nan("")});
    client.Poll();
    EXPECT_FALSE(estimate.IsSynchronized());
    EXPECT_TRUE(logs.Contains("malformed PongMsg (id 2): time is not a finite number"));
    EXPECT_EQ(ended, DisconnectReason::Malformed);
    EXPECT_EQ(client.State(), ClientState::Disconnected);
}

TEST_F(TimeSyncTest, ResetForgetsTheSamples) {
    RoundTrip(0.1, 0.1);
    estimate.Reset();
    EXPECT_FALSE(estimate.IsSynchronized());
    EXPECT_EQ(estimate.Now(), clientClock.Now());
}

// Both clocks are the same steady clock in one process, so the estimate's error is bounded by half the
// measured round trip however slow the machine is.
TEST(TimeSyncLoopback, EstimateOverENetIsWithinHalfTheRoundTrip) {
    log::LogCapture logs;
    MonotonicClock serverClock;
    MonotonicClock clientClock;  // starts later: a different offset to find
    NetServer server;
    ServerOptions options;
    options.bindAddress = "127.0.0.1";
    ASSERT_TRUE(server.Start(options));
    AnswerPings(server.Messages(), serverClock);
    NetClient client(clientClock);
    ServerTimeEstimate estimate(clientClock);
    estimate.Register(client.Messages());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(test::PumpUntil({{&server}, {&client}}, [&] {
        if (client.IsConnected()) estimate.Update(*client.ServerConnection());
        return estimate.IsSynchronized();
    }));
    EXPECT_GT(estimate.RoundTripTime(), 0.0);
    EXPECT_LE(std::abs(estimate.Now() - serverClock.Now()), estimate.RoundTripTime() / 2 + 1e-3);
}

}  // namespace
}  // namespace dm::net
