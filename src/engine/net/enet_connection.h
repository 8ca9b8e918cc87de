#pragma once
// Internal to the transport: ENet's global state and a Connection over one ENet peer. Nothing outside
// engine/net includes ENet.
#include <enet/enet.h>

#include <string>

#include "engine/net/connection.h"

namespace dm::net {

// Everything goes over this one channel: reliable and ordered.
constexpr enet_uint8 kChannel = 0;
constexpr size_t kChannelCount = 1;
// ENet refuses to reassemble packets above this. It is above kMaxMessageSize so that a peer sending
// slightly too much gets a clean "over the limit" close; a peer sending far more is refused by ENet and
// times out.
constexpr size_t kEnetMaximumPacketSize = 4 * kMaxMessageSize;
// Received data ENet may hold for a peer before we poll it.
constexpr size_t kEnetMaximumWaitingData = 4 * 1024 * 1024;

// enet_initialize on first use, enet_deinitialize after the last host is gone. Main thread only.
bool AcquireEnet();
void ReleaseEnet();

std::string FormatAddress(const ENetAddress& address);

class EnetConnection final : public Connection {
public:
    EnetConnection(ConnectionId id, ENetPeer* peer);
    std::string Address() const override { return address_; }
    ENetPeer* Peer() const { return peer_; }
    // ENet has let the peer go (disconnect event or reset): forget it.
    void Detach(DisconnectReason reason);

protected:
    bool Transmit(std::span<const uint8_t> packet) override;
    void Close(DisconnectReason reason) override;

private:
    ENetPeer* peer_;
    std::string address_;
};

}  // namespace dm::net
