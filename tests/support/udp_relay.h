#pragma once
// UdpRelay: a bad network between one client and a server on loopback, in the test's own process. The
// client talks to the relay's port; the relay passes each datagram on over real UDP sockets, or drops
// it (a share of them, or all of them in a blackout), or holds what the server sends (a stall) and lets
// it all go at once when the hold ends, as a link that comes back after a stall delivers what it queued.
// The client may change its port (a reconnect opens a new socket): replies go to the latest one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace dm::test {

class UdpRelay {
public:
    explicit UdpRelay(uint16_t serverPort) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in self = Loopback(0);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&self), sizeof self);
        socklen_t length = sizeof self;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&self), &length);
        port_ = ntohs(self.sin_port);
        server_ = Loopback(serverPort);
        thread_ = std::thread([this] { Run(); });
    }
    ~UdpRelay() {
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // Where the client connects to.
    uint16_t Port() const { return port_; }
    // Every datagram either way is dropped while on.
    void Blackout(bool on) { blackout_ = on; }
    // What the server sends waits while on, and goes to the client all at once when it ends.
    void Hold(bool on) {
        std::lock_guard lock(mutex_);
        hold_ = on;
        if (!on) releaseHeld_ = true;
    }
    // Each datagram either way is dropped with this probability.
    void SetLoss(double share) {
        std::lock_guard lock(mutex_);
        loss_ = share;
    }
    // The client's datagram number `n` (1 for its first) is dropped, once.
    void DropFromClient(uint64_t n) { dropFromClient_ = n; }
    uint64_t Dropped() const { return dropped_; }
    uint64_t Passed() const { return passed_; }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    void Send(const std::vector<uint8_t>& datagram, const sockaddr_in& to) {
        ::sendto(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ++passed_;
    }
    void Run() {
        std::vector<uint8_t> buffer(65536);
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                if (releaseHeld_ && haveClient_) {
                    for (const auto& datagram : held_) Send(datagram, client_);
                    held_.clear();
                }
                releaseHeld_ = false;
            }
            pollfd p{socket_, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0) continue;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n =
                ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) continue;
            const bool fromServer = from.sin_port == server_.sin_port && from.sin_addr.s_addr == server_.sin_addr.s_addr;
            std::vector<uint8_t> datagram(buffer.begin(), buffer.begin() + n);
            std::lock_guard lock(mutex_);
            if (!fromServer) {
                client_ = from;
                haveClient_ = true;
            }
            const bool chosen = !fromServer && ++fromClient_ == dropFromClient_;
            if (chosen || blackout_ || std::uniform_real_distribution<double>(0, 1)(random_) < loss_) {
                ++dropped_;
                continue;
            }
            if (!fromServer) {
                Send(datagram, server_);
            } else if (hold_) {
                held_.push_back(std::move(datagram));
            } else if (haveClient_) {
                Send(datagram, client_);
            }
        }
    }

    int socket_ = -1;
    uint16_t port_ = 0;
    sockaddr_in server_{};
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> blackout_{false};
    std::atomic<uint64_t> dropped_{0};
    std::atomic<uint64_t> passed_{0};
    std::atomic<uint64_t> dropFromClient_{0};
    uint64_t fromClient_ = 0;
    std::mutex mutex_;  // what follows, between the test's thread and the relay's
    sockaddr_in client_{};
    bool haveClient_ = false;
    bool hold_ = false;
    bool releaseHeld_ = false;
    double loss_ = 0;
    std::mt19937_64 random_{7};
    std::vector<std::vector<uint8_t>> held_;
};

}  // namespace dm::test
