/*
 * Estimates the server's clock from ping round trips. Update sends the local time, the handler
 * from AnswerPings echoes it beside the server's time, and OnPong smooths the result into offset_
 * and rtt_. Reset sets samples_ to 0, so the next accepted pong starts the estimate afresh.
 */
#include "engine/net/time_sync.h"

#include "engine/core/log.h"

namespace dm::net {

void AnswerPings(MessageRegistry& serverMessages, const Clock& serverClock) {
    // The handler holds a reference, so serverClock must outlive it.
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
    // A failed send leaves the schedule alone, so the next Update tries again.
    if (server.Send(PingMsg{now})) {
        pinged_ = true;
        nextPing_ = now + interval_;
    }
}

void ServerTimeEstimate::Reset() {
    pinged_ = false;
    nextPing_ = 0;
    offset_ = 0;
    rtt_ = 0;
    samples_ = 0;
}

void ServerTimeEstimate::OnPong(const PongMsg& pong) {
    double now = local_.Now();
    double rtt = now - pong.clientTime;
    if (rtt < 0) {
        log::Warning("net: pong for a ping {:.3f} s in the future; ignored", -rtt);
        return;
    }
    // Takes the pong's trip as half the round trip: sent at 10.0, back at 10.2 with server time
    // 50.1 gives 50.1 + 0.1 - 10.2 = 40.0.
    double offset = pong.serverTime + rtt / 2 - now;
    // The first sample is taken whole, since blending would pull it towards the initial zeros.
    if (samples_ == 0) {
        offset_ = offset;
        rtt_ = rtt;
    } else {
        constexpr double alpha = 2.0 / (kSmoothingSamples + 1);
        offset_ += alpha * (offset - offset_);
        rtt_ += alpha * (rtt - rtt_);
    }
    ++samples_;
}

}  // namespace dm::net
