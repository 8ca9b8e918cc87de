#pragma once
// The numbers an operator watches a server by, read from the session in one place (ServerCounterReader,
// once a frame, after the frame ran) into one plain struct. The metrics endpoint serves a copy of it
// from its own thread (MetricsBoard), so nothing but the reader reaches into the session for them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace dm::app {

class ServerSession;

struct ServerCounters {
    size_t playersOnline = 0;   // characters in the world, those waiting out their logout delay included
    size_t connections = 0;     // in the world or in the lobby
    size_t halfOpen = 0;        // connect attempts whose handshake has not completed
    // Totals over the run.
    uint64_t connectsRefused = 0;  // connect attempts and connections refused (rates, table, per address)
    uint64_t loginsRefused = 0;
    uint64_t commandsDropped = 0;  // messages dropped for being over a client's budget
    uint64_t bytesSent = 0;        // on the wire, ENet's overhead included
    uint64_t bytesReceived = 0;
    uint64_t datagramsSent = 0;
    uint64_t saves = 0;            // periodic (and operator's) saves in the file
    double saveSecondsTotal = 0;
    double lastSaveSeconds = 0;    // from recording to commit
    uint64_t frames = 0;
    double frameSecondsTotal = 0;
    // Over the last second.
    double bytesSentPerSecond = 0;
    double bytesReceivedPerSecond = 0;
    double datagramsSentPerSecond = 0;
    // Frame times over the last kFrameWindow frames (nearest rank), in seconds.
    double frameMedian = 0;
    double frameP90 = 0;
    double frameP99 = 0;
    double frameMax = 0;
    bool loginsPaused = false;     // the database file is not usable
};

class ServerCounterReader {
public:
    // Frames the quantiles are taken over: ten seconds at 60 frames per second.
    static constexpr size_t kFrameWindow = 600;

    // After each frame: reads the session and adds the frame's time. The quantiles and rates are worked
    // out again once `now` (seconds, steady) passed a second since the last time.
    void Frame(ServerSession& session, double frameSeconds, double now);
    const ServerCounters& counters() const { return counters_; }

private:
    ServerCounters counters_;
    std::deque<double> frames_;
    double ratesAt_ = -1;
    ServerCounters atRates_;
};

// The last counters, handed from the game thread to the thread that serves them.
class MetricsBoard {
public:
    void Publish(const ServerCounters& counters) {
        std::lock_guard lock(mutex_);
        counters_ = counters;
    }
    ServerCounters Read() const {
        std::lock_guard lock(mutex_);
        return counters_;
    }

private:
    mutable std::mutex mutex_;
    ServerCounters counters_;
};

}  // namespace dm::app
