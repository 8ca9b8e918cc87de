#include "engine/net/enet_connection.h"

#include "engine/core/log.h"

namespace dm::net {

namespace {
int enetUsers = 0;
}

bool AcquireEnet() {
    if (enetUsers == 0 && enet_initialize() != 0) {
        log::Error("net: ENet failed to initialise");
        return false;
    }
    ++enetUsers;
    return true;
}

void ReleaseEnet() {
    if (enetUsers > 0 && --enetUsers == 0) enet_deinitialize();
}

std::string FormatAddress(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

EnetConnection::EnetConnection(ConnectionId id, ENetPeer* peer)
    : Connection(id), peer_(peer), address_(FormatAddress(peer->address)) {}

void EnetConnection::Detach(DisconnectReason reason) {
    if (peer_) peer_->data = nullptr;
    peer_ = nullptr;
    MarkClosed(reason);
}

bool EnetConnection::Transmit(std::span<const uint8_t> packet) {
    if (!peer_) return false;
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!p) return false;
    if (enet_peer_send(peer_, kChannel, p) < 0) {
        enet_packet_destroy(p);  // ENet only takes the packet when the send succeeds
        return false;
    }
    return true;
}

void EnetConnection::Close(DisconnectReason reason) {
    // "Later": what was queued before (an error message explaining the close) still goes out first.
    if (peer_) enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(reason));
}

}  // namespace dm::net
