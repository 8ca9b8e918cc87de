#pragma once
// The server's numbers over HTTP in Prometheus's text format (GET /metrics), served by cpp-httplib on a
// thread of its own from the last counters the game thread published (server_counters.h).
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/server_counters.h"

namespace httplib {
class Server;
}

namespace dm::app {

// The counters as Prometheus text: every series with its HELP and TYPE lines, names starting drossmoor_.
std::string MetricsText(const ServerCounters& counters);

class MetricsHttp {
public:
    explicit MetricsHttp(const MetricsBoard& board);
    ~MetricsHttp();
    MetricsHttp(const MetricsHttp&) = delete;
    MetricsHttp& operator=(const MetricsHttp&) = delete;

    // Listens on `address` (an IPv4 address or a host name) and `port` (0: a free one) and serves from a
    // thread of its own. Empty on success, else why it could not listen.
    std::string Start(const std::string& address, uint16_t port);
    void Stop();
    uint16_t Port() const { return port_; }

private:
    const MetricsBoard& board_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    uint16_t port_ = 0;
};

}  // namespace dm::app
