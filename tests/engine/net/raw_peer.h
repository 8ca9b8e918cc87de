#pragma once
// A peer that speaks ENet but not our protocol: it sends whatever bytes a test gives it, each as its own
// reliable packet.
#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace dm::net::test {

class RawPeer {
public:
    explicit RawPeer(uint16_t port) {
        enet_initialize();
        host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, 1, 0);
    }
    ~RawPeer() {
        enet_host_destroy(host_);
        enet_deinitialize();
    }
    // Services the socket; returns the disconnect data once the server closed us.
    void Service() {
        ENetEvent event;
        while (enet_host_service(host_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnectData = event.data;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    void Send(const std::vector<uint8_t>& bytes) {
        enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    bool connected = false;
    std::optional<uint32_t> disconnectData;

private:
    ENetHost* host_;
    ENetPeer* peer_;
};

}  // namespace dm::net::test
