/*
 * Answers pings from the server's clock and, on the client, turns the pongs into an estimate of
 * it. Update sends pings when due; OnPong keeps each reply's round trip and offset in a ring and
 * steers offset_ by the best. Now adds offset_ to local time.
 */
#include "engine/net/time_sync.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace dm::net {

void AnswerPings(MessageRegistry& serverMessages, const Clock& serverClock) {
    serverMessages.On<PingMsg>(
        [&serverClock](Connection& c, const PingMsg& ping) {
            c.Send(PongMsg{ping.clientTime, serverClock.Now()});
        },
        NeedsLogin::No);
}

ServerTimeEstimate::ServerTimeEstimate(const Clock& localClock, double pingInterval)
    : local_(localClock), interval_(pingInterval) {}

void ServerTimeEstimate::Register(MessageRegistry& clientMessages) {
    clientMessages.On<PongMsg>([this](Connection&, const PongMsg& pong) { OnPong(pong); }, NeedsLogin::No);
}

void ServerTimeEstimate::Update(Connection& server) {
    double now = local_.Now();
    if (pinged_ && now < nextPing_) return;
    if (server.Send(PingMsg{now})) {
        // Only a successful send moves the schedule, so a failed one is retried at the next
        // Update.
        pinged_ = true;
        nextPing_ = now + interval_;
    }
}

void ServerTimeEstimate::Reset() {
    pinged_ = false;
    nextPing_ = 0;
    offset_ = 0;
    rtt_ = 0;
    // Also retires the old ring entries, since OnPong reads only the newest samples_ of them.
    samples_ = 0;
}

void ServerTimeEstimate::OnPong(const PongMsg& pong) {
    double now = local_.Now();
    double rtt = now - pong.clientTime;
    if (rtt < 0) {
        log::Warning("net: pong for a ping {:.3f} s in the future; ignored", -rtt);
        return;
    }
    // Sent at 19.9, back at 20.0 with server time 50: 50 + 0.05 - 20 = 30.05.
    const double offset = pong.serverTime + rtt / 2 - now;
    recent_[samples_ % recent_.size()] = {rtt, offset};
    ++samples_;
    const size_t held = std::min(samples_, recent_.size());
    // The best sample: the shortest round trip, the newest of equals (a real change of the clock wins).
    const Sample* best = nullptr;
    std::vector<double> trips;
    trips.reserve(held);
    for (size_t age = 0; age < held; ++age) {
        const Sample& sample = recent_[(samples_ - 1 - age) % recent_.size()];
        trips.push_back(sample.roundTrip);
        if (!best || sample.roundTrip < best->roundTrip) best = &sample;
    }
    // With 8 held, this picks index 4, the upper of the two middle values.
    std::nth_element(trips.begin(), trips.begin() + static_cast<std::ptrdiff_t>(held / 2), trips.end());
    rtt_ = trips[held / 2];
    if (samples_ == 1) {
        offset_ = best->offset;
    } else {
        // 2 / 11, about 0.18: a difference of 0.11 s moves offset_ by 0.02 s.
        constexpr double alpha = 2.0 / (kSmoothingSamples + 1);
        offset_ += alpha * (best->offset - offset_);
    }
}

}  // namespace dm::net
