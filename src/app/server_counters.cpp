/*
 * Copies the session's current numbers into one counters struct each frame, and about once a
 * second derives the rates and frame-time quantiles from them. Between those points the derived
 * values keep their last result, while the totals stay current.
 */
#include "app/server_counters.h"

#include <algorithm>
#include <vector>

#include "app/frame_stats.h"
#include "app/server_session.h"
#include "server/lobby/network_manager_mmo.h"

namespace dm::app {

void ServerCounterReader::Frame(ServerSession& session, double frameSeconds, double now) {
    ServerCounters& c = counters_;
    net::NetServer& net = session.net();
    c.playersOnline = session.PlayersOnline();
    c.connections = net.ConnectionCount();
    c.halfOpen = net.HalfOpenConnections();
    c.connectsRefused = net.RefusedConnectAttempts().Total() + net.RefusedConnections();
    c.loginsRefused = session.authenticator().RefusedLogins();
    // The drops of this frame's poll: read every frame, or they are lost.
    c.commandsDropped += net.LastPoll().dropped;
    c.bytesSent = net.WireBytesSent();
    c.bytesReceived = net.WireBytesReceived();
    c.datagramsSent = net.WireDatagramsSent();
    const NetworkManagerMMO::SaveStats& saves = session.manager().saveStats();
    c.saves = saves.saves;
    c.saveSecondsTotal = saves.totalSeconds;
    c.lastSaveSeconds = saves.lastSeconds;
    c.loginsPaused = session.manager().LoginsPaused();
    ++c.frames;
    c.frameSecondsTotal += frameSeconds;
    frames_.push_back(frameSeconds);
    // The 601st frame pushes out the first, so the window holds the latest 600.
    if (frames_.size() > kFrameWindow) frames_.pop_front();

    // A negative ratesAt_ means no baseline yet. The first call sets one; elapsed is then 0 and
    // the rates wait.
    if (ratesAt_ < 0) {
        ratesAt_ = now;
        atRates_ = c;
    }
    const double elapsed = now - ratesAt_;
    if (elapsed < 1) return;
    // Dividing by the real elapsed time keeps the rate right when a frame overshoots the second:
    // 30000 bytes in 1.2 seconds gives 25000.
    c.bytesSentPerSecond = static_cast<double>(c.bytesSent - atRates_.bytesSent) / elapsed;
    c.bytesReceivedPerSecond = static_cast<double>(c.bytesReceived - atRates_.bytesReceived) / elapsed;
    c.datagramsSentPerSecond = static_cast<double>(c.datagramsSent - atRates_.datagramsSent) / elapsed;
    std::vector<double> window(frames_.begin(), frames_.end());
    // The window is not empty, since this frame's time was pushed above.
    c.frameMax = *std::max_element(window.begin(), window.end());
    c.frameMedian = Percentile(window, 50);
    c.frameP90 = Percentile(window, 90);
    c.frameP99 = Percentile(window, 99);
    ratesAt_ = now;
    // Becomes the baseline for the next differences, so it moves together with ratesAt_.
    atRates_ = c;
}

}  // namespace dm::app
