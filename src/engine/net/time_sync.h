#pragma once
// Network time. The server's network time is its own monotonic clock since start; a client estimates it
// from ping/pong round trips: server time at the pong plus half the round trip. Of the recent samples the
// one with the shortest round trip tells best (a reply delayed by a stall or a resend says more about the
// delay than about the clock), and the estimate moves towards it smoothly.
// These are ordinary messages, so ENet connections and the in-process link share the same code.
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/clock.h"
#include "engine/net/connection.h"
#include "engine/net/message_registry.h"

namespace dm::net {

namespace detail {
inline double ReadTime(NetReader& r) {
    double t = r.ReadDouble();
    if (!std::isfinite(t)) r.Fail("time is not a finite number");
    return t;
}
}  // namespace detail

// Client to server: the client's local time when it sent the ping.
struct PingMsg {
    static constexpr MessageId kId = 0x0001;
    static constexpr const char* kName = "PingMsg";
    double clientTime = 0;

    void Write(NetWriter& w) const { w.WriteDouble(clientTime); }
    void Read(NetReader& r) { clientTime = detail::ReadTime(r); }
};

// Server to client: the ping's time echoed, and the server's network time when it answered.
struct PongMsg {
    static constexpr MessageId kId = 0x0002;
    static constexpr const char* kName = "PongMsg";
    double clientTime = 0;
    double serverTime = 0;

    void Write(NetWriter& w) const {
        w.WriteDouble(clientTime);
        w.WriteDouble(serverTime);
    }
    void Read(NetReader& r) {
        clientTime = detail::ReadTime(r);
        serverTime = detail::ReadTime(r);
    }
};

// Server side: answers every ping with `serverClock`'s time. Pings need no login, so the lobby already
// has a synchronised clock. `serverClock` must outlive the registry.
void AnswerPings(MessageRegistry& serverMessages, const Clock& serverClock);

// Client side: the estimate of the server's network time, itself a Clock for the game to read.
class ServerTimeEstimate final : public Clock {
public:
    static constexpr double kDefaultPingInterval = 2.0;
    // Each sample moves the estimate by 2 / (kSmoothingSamples + 1) of its difference from the best
    // recent sample, so a real change of the clock shows within a few samples and never as a jump.
    static constexpr int kSmoothingSamples = 10;
    // The samples the best one is chosen from, and the round trip shown is the median of.
    static constexpr size_t kRecentSamples = 8;

    explicit ServerTimeEstimate(const Clock& localClock, double pingInterval = kDefaultPingInterval);

    // Handles pongs on the client's registry; the estimate must outlive that registry.
    void Register(MessageRegistry& clientMessages);
    // Sends a ping when one is due (the first at once); call it every frame while connected.
    void Update(Connection& server);
    // Forgets the samples, for a new connection.
    void Reset();

    // The estimated server time; the local time until the first pong arrives.
    double Now() const override { return local_.Now() + offset_; }
    bool IsSynchronized() const { return samples_ > 0; }
    // The median round trip of the recent samples in seconds (0 before the first pong), for the latency
    // display: one reply delayed by a stall does not move it, a link that delays most of them does.
    double RoundTripTime() const { return rtt_; }
    // Server time minus local time.
    double Offset() const { return offset_; }
    size_t Samples() const { return samples_; }

private:
    void OnPong(const PongMsg& pong);

    const Clock& local_;
    double interval_;
    double nextPing_ = 0;
    bool pinged_ = false;
    struct Sample {
        double roundTrip = 0;
        double offset = 0;
    };
    double offset_ = 0;
    double rtt_ = 0;
    size_t samples_ = 0;
    std::array<Sample, kRecentSamples> recent_{};  // a ring; the newest at (samples_ - 1) % size
};

}  // namespace dm::net
