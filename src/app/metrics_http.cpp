/*
 * Turns one copy of the server's counters into Prometheus text and answers GET /metrics with it.
 * For each request the handler reads the board, which copies the counters under its lock, and
 * builds the text from that copy, so formatting does not hold the lock the publisher needs. Start
 * binds the socket before it launches the listening thread; Stop joins that thread before it
 * destroys the server.
 */
#include "app/metrics_http.h"

#include <httplib.h>

#include <spdlog/fmt/fmt.h>

namespace dm::app {

namespace {

// One series at a time, its HELP and TYPE lines before its first sample.
class MetricsWriter {
public:
    // Called once per metric, however many samples follow: frame_seconds has one Family call and
    // six samples.
    void Family(const char* name, const char* type, const char* help) {
        out_ += fmt::format("# HELP drossmoor_{} {}\n# TYPE drossmoor_{} {}\n", name, help, name, type);
    }
    void Sample(const std::string& series, double value) { out_ += fmt::format("drossmoor_{} {}\n", series, value); }
    // Integers have their own overload so that large totals print exactly; a double holds every
    // whole number only up to 2^53.
    void Sample(const std::string& series, uint64_t value) { out_ += fmt::format("drossmoor_{} {}\n", series, value); }
    void One(const char* name, const char* type, const char* help, double value) {
        Family(name, type, help);
        Sample(name, value);
    }
    void One(const char* name, const char* type, const char* help, uint64_t value) {
        Family(name, type, help);
        Sample(name, value);
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

}  // namespace

std::string MetricsText(const ServerCounters& c) {
    MetricsWriter m;
    // The explicit uint64_t selects the integer overload. Where size_t is a different type from
    // uint64_t, a plain size_t would match both overloads equally well and not compile.
    m.One("players_online", "gauge", "Characters in the world, those waiting out their logout delay included.",
          uint64_t{c.playersOnline});
    m.One("connections", "gauge", "Clients connected, in the world or in the lobby.", uint64_t{c.connections});
    m.One("half_open_connections", "gauge", "Connect attempts whose handshake has not completed.",
          uint64_t{c.halfOpen});
    m.One("connects_refused_total", "counter",
          "Connect attempts and connections refused (the connect rates, a full table, the connections per address).",
          c.connectsRefused);
    m.One("logins_refused_total", "counter", "Logins refused for any reason.", c.loginsRefused);
    m.One("commands_dropped_total", "counter", "Messages of clients dropped for being over their budgets.",
          c.commandsDropped);
    m.One("sent_bytes_total", "counter", "Bytes put on the wire, ENet's overhead included.", c.bytesSent);
    m.One("received_bytes_total", "counter", "Bytes taken off the wire, ENet's overhead included.", c.bytesReceived);
    m.One("sent_datagrams_total", "counter", "UDP datagrams sent.", c.datagramsSent);
    m.One("sent_bytes_per_second", "gauge", "Bytes sent a second over the last second.", c.bytesSentPerSecond);
    m.One("received_bytes_per_second", "gauge", "Bytes received a second over the last second.",
          c.bytesReceivedPerSecond);
    m.One("sent_datagrams_per_second", "gauge", "UDP datagrams sent a second over the last second.",
          c.datagramsSentPerSecond);
    // The quantiles, _sum and _count all belong to this one summary. The quantiles cover the
    // recent window and stay 0 until the reader first works them out, while _sum and _count run
    // over the whole session.
    m.Family("frame_seconds", "summary", "Time one server frame took, over the last 600 frames.");
    m.Sample("frame_seconds{quantile=\"0.5\"}", c.frameMedian);
    m.Sample("frame_seconds{quantile=\"0.9\"}", c.frameP90);
    m.Sample("frame_seconds{quantile=\"0.99\"}", c.frameP99);
    m.Sample("frame_seconds{quantile=\"1\"}", c.frameMax);
    m.Sample("frame_seconds_sum", c.frameSecondsTotal);
    m.Sample("frame_seconds_count", c.frames);
    m.One("saves_total", "counter", "Saves of every online character that reached the database file.", c.saves);
    m.One("save_seconds_total", "counter", "Seconds those saves took from being recorded to being committed.",
          c.saveSecondsTotal);
    m.One("last_save_seconds", "gauge", "Seconds the last save took from being recorded to being committed.",
          c.lastSaveSeconds);
    // A bool would be ambiguous between the two overloads, so it is turned into an integer 1 or 0
    // first.
    m.One("logins_paused", "gauge", "1 while the database file is not usable and logins are refused.",
          uint64_t{c.loginsPaused ? 1u : 0u});
    return m.Take();
}

// Only a reference is kept, so the board must outlive this object.
MetricsHttp::MetricsHttp(const MetricsBoard& board) : board_(board) {}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined here
// at the latest.
MetricsHttp::~MetricsHttp() { Stop(); }

std::string MetricsHttp::Start(const std::string& address, uint16_t port) {
    http_ = std::make_unique<httplib::Server>();
    http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(MetricsText(board_.Read()), "text/plain; version=0.0.4; charset=utf-8");
    });
    // The two bind calls report differently, one with the port or a negative number, the other
    // with a bool. Both are brought to one form: the bound port, or -1 on failure.
    const int bound = port == 0 ? http_->bind_to_any_port(address) : (http_->bind_to_port(address, port) ? port : -1);
    if (bound <= 0) {
        // With http_ empty again, Stop has nothing to do and Port() stays 0.
        http_.reset();
        return "cannot listen on " + address + ":" + std::to_string(port) +
               " (the address does not resolve, or the port is taken or not allowed)";
    }
    port_ = static_cast<uint16_t>(bound);
    // listen_after_bind blocks until the server is stopped, hence the thread. Binding happened on
    // the caller's thread, so a failure could be returned from Start.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    return "";
}

// Does nothing when Start failed or Stop already ran. The thread runs inside the server object, so
// the join must come before the reset.
void MetricsHttp::Stop() {
    if (!http_) return;
    http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    port_ = 0;
}

}  // namespace dm::app
