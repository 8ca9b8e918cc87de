#pragma once
// Polls servers and clients until a condition holds. Real sockets need real time to pass; the deadline
// is generous because it only bounds a failing test, it never measures speed.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

namespace dm::net::test {

struct Endpoints {
    std::vector<NetServer*> servers;
    std::vector<NetClient*> clients;
};

inline void PollAll(const Endpoints& e) {
    for (NetServer* s : e.servers) s->Poll();
    for (NetClient* c : e.clients) c->Poll();
}

inline bool PumpUntil(const Endpoints& e, const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        PollAll(e);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Keeps polling for a while, for checks that something does not happen.
inline void PumpFor(const Endpoints& e, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        PollAll(e);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace dm::net::test
