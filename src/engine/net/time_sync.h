#pragma once
// Network time. The server's network time is its own monotonic clock since start; a client estimates it
// from ping/pong round trips: server time at the pong plus half the round trip, smoothed over samples.
// These are ordinary messages, so ENet connections and the in-process link share the same code.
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
    // Each sample moves the estimate by 2 / (kSmoothingSamples + 1) of its difference, so one late pong
    // moves the clock a little and a real change in latency shows within a few samples.
    static constexpr int kSmoothingSamples = 10;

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
    // Smoothed round trip in seconds (0 before the first pong), for the latency display.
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
    double offset_ = 0;
    double rtt_ = 0;
    size_t samples_ = 0;
};

}  // namespace dm::net
