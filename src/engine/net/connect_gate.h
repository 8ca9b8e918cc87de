#pragma once
// Internal to the transport: what a server does with ENet connect datagrams before ENet allocates a peer
// for them. A connect datagram costs nothing to forge: its source address is not verified until the
// peer answers ENet's reply. So connect attempts are rate-limited (over all addresses and per address)
// in the host's intercept callback, where a refused one is dropped unanswered; a connect that is let in
// gets a peer that waits `halfOpenSeconds` at most for the handshake to complete and is sent exactly one
// reply, which is smaller than the connect datagram itself: the server never answers an address it has
// not heard from with more bytes than it received. A lost reply costs an honest client one connect
// retry (ENet's client sends its connect again) instead of the server's retransmissions.
#include <enet/enet.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/net/receive_limits.h"

namespace dm::net {

// The connect command is the first after the header: ENet reads one connect per datagram and only for
// the peer id that names nobody yet.
bool IsConnectDatagram(const ENetHost& host);

class ConnectGate {
public:
    void Configure(const ConnectGateOptions& options) { options_ = options; }
    // For the connect datagram ENet just received (host.receivedData): true to let ENet read it. Refused
    // ones are counted and, now and then, logged. `now`: seconds of the server's limits clock.
    bool Admit(ENetHost& host, double now);
    // A peer whose handshake completed gets the connected peers' timeouts (ConnectGateOptions).
    void Connected(ENetPeer& peer) const;
    // Peers that received a connect and have not completed the handshake.
    static size_t HalfOpen(const ENetHost& host);
    const ConnectStats& Stats() const { return stats_; }

private:
    struct AddressSlot {
        uint32_t host = 0;
        TokenBucket bucket;
    };
    // The free peers get the half-open timeouts now, before ENet picks one for this connect: a peer sends
    // its reply in the same service call, with the timeouts it has then. False when none is free.
    bool PrepareFreePeers(ENetHost& host) const;
    // One line per interval and kind (the rate, a full table), with the count of those not written.
    struct Lines {
        double last = -1e300;
        uint64_t notWritten = 0;
    };
    void Refused(uint64_t& counter, Lines& lines, const std::string& why, const ENetHost& host, double now);

    ConnectGateOptions options_;
    TokenBucket all_;
    // A fixed table, so that forged source addresses cannot grow it: two addresses whose slot is the same
    // share a bucket while the first one's is not full again.
    std::array<AddressSlot, 1024> addresses_{};
    ConnectStats stats_;
    Lines rateLines_;
    Lines fullLines_;
};

}  // namespace dm::net
