#include "engine/net/net_server.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/net/enet_connection.h"

namespace dm::net {

namespace {
// ENet calls this for every datagram it receives, before it reads it. A datagram with a reliable command
// is acknowledged in the send that follows within the same service call; what waits for that peer is
// handed to ENet now, so that it rides in the acknowledgement's datagram instead of one of its own.
int SendWithTheAcknowledgement(ENetHost* host, ENetEvent*) {
    EnetConnection* sender = SenderOfReceivedDatagram(*host);
    if (sender && sender->WaitingMessages() > 0 && !sender->Closing() && AsksForAcknowledgement(*host))
        sender->Pump(EnetConnection::Packets::Riding);
    return 0;  // ENet reads the datagram as usual
}
}  // namespace

NetServer::NetServer() = default;

NetServer::~NetServer() {
    onConnected = nullptr;
    onDisconnected = nullptr;
    StopNow();
}

bool NetServer::Start(const ServerOptions& options) {
    if (host_) {
        log::Error("net: server is already listening on port {}", Port());
        return false;
    }
    if (!AcquireEnet()) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    if (!options.bindAddress.empty() && enet_address_set_host(&address, options.bindAddress.c_str()) != 0) {
        log::Error("net: cannot resolve the server address {}", options.bindAddress);
        ReleaseEnet();
        return false;
    }
    size_t peers = std::clamp<size_t>(options.maxConnections, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host_) {
        log::Error("net: cannot listen on {}", FormatAddress(address));
        ReleaseEnet();
        return false;
    }
    host_->maximumPacketSize = kEnetMaximumPacketSize;
    host_->maximumWaitingData = kEnetMaximumWaitingData;
    enetAcquired_ = true;
    stopGraceSeconds_ = options.stopGraceSeconds;
    sendInterval_ = std::max(0.0, options.sendInterval);
    if (sendInterval_ > 0) host_->intercept = &SendWithTheAcknowledgement;
    // The program says where it listens in its own words; this is the transport's detail.
    log::Debug("net: server listening on port {}", Port());
    return true;
}

uint16_t NetServer::Port() const { return host_ ? host_->address.port : 0; }

void NetServer::Stop() {
    if (polling_) {
        stopRequested_ = true;
        return;
    }
    StopNow();
}

void NetServer::StopNow() {
    stopRequested_ = false;
    stopping_ = true;
    for (auto& [id, slot] : connections_) slot.connection->Disconnect(DisconnectReason::ServerStopping);
    if (host_) {
        // Give clients a moment to acknowledge, so they learn why instead of timing out; their disconnect
        // events arrive through HandleEvent like any other.
        auto hasEnetConnections = [this] {
            return std::any_of(connections_.begin(), connections_.end(), [](auto& e) { return !e.second.local; });
        };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(stopGraceSeconds_);
        polling_ = true;
        while (hasEnetConnections() && std::chrono::steady_clock::now() < deadline) {
            PumpConnections(Pumping::All);
            ENetEvent event;
            int r = enet_host_service(host_, &event, 10);
            if (r < 0) break;
            if (r > 0) HandleEvent(event);
        }
        polling_ = false;
        for (ConnectionId id : ConnectionIds()) {
            auto& slot = connections_.at(id);
            if (slot.local) continue;
            auto* enet = static_cast<EnetConnection*>(slot.connection.get());
            if (enet->Peer())
                enet_peer_disconnect_now(enet->Peer(), static_cast<enet_uint32>(DisconnectReason::ServerStopping));
            Remove(id, DisconnectReason::ServerStopping);
        }
        CollectWireTotals();
        enet_host_destroy(host_);
        host_ = nullptr;
        log::Info("net: server stopped");
    }
    for (ConnectionId id : ConnectionIds()) Remove(id, DisconnectReason::ServerStopping);
    if (enetAcquired_) {
        ReleaseEnet();
        enetAcquired_ = false;
    }
    stopping_ = false;
}

void NetServer::Poll() {
    if (polling_) return;  // a handler polling again would nest event handling
    polling_ = true;
    if (host_) {
        queueClock_ = SteadySeconds();
        PumpConnections(Pumping::Due);
        ServiceEnet();
        CollectWireTotals();
    }
    PollLocal();
    polling_ = false;
    if (stopRequested_) StopNow();
}

void NetServer::Flush() {
    if (!host_) return;
    queueClock_ = SteadySeconds();
    PumpConnections(Pumping::Due);
    enet_host_flush(host_);
}

void NetServer::ServiceEnet() {
    ENetEvent event;
    int r;
    while ((r = enet_host_service(host_, &event, 0)) > 0) {
        HandleEvent(event);
        // A handler may stop the server's host only through Stop, which waits for the end of Poll.
        while (enet_host_check_events(host_, &event) > 0) HandleEvent(event);
    }
    if (r < 0) log::Error("net: ENet failed to service port {}", Port());
}

void NetServer::PumpConnections(Pumping which) {
    if (sendInterval_ <= 0) which = Pumping::All;
    for (EnetConnection* connection : enetConnections_) {
        if (which == Pumping::All) connection->Pump();
        else if (connection->WaitingMessages() > 0) connection->Pump(EnetConnection::Packets::Due);
    }
}

void NetServer::HandleEvent(ENetEvent& event) {
    auto* connection = static_cast<EnetConnection*>(event.peer->data);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            if (stopping_) {
                enet_peer_disconnect_now(event.peer, static_cast<enet_uint32>(DisconnectReason::ServerStopping));
                break;
            }
            ConnectionId id = nextId_++;
            auto owned = std::make_unique<EnetConnection>(id, event.peer, &queueClock_, sendInterval_);
            event.peer->data = owned.get();
            enetConnections_.push_back(owned.get());
            Slot& slot = connections_[id];
            slot.connection = std::move(owned);
            slot.announced = true;
            log::Info("net: connection {} from {}", id, slot.connection->Address());
            if (onConnected) onConnected(*slot.connection);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (connection) {
                const size_t waiting = connection->WaitingMessages();
                connection->Receive(messages_, {event.packet->data, event.packet->dataLength});
                // An answer (a login result, a pong, a character list) goes at the next send, with what
                // waits before it: the peer is listening now.
                if (sendInterval_ > 0 && connection->WaitingMessages() > waiting) connection->Pump();
            }
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (!connection) break;
            // Our own reason when we closed it; otherwise what the peer said, 0 (Lost) for a timeout.
            DisconnectReason reason = connection->ClosedWith().value_or(static_cast<DisconnectReason>(event.data));
            ConnectionId id = connection->Id();
            connection->Detach(reason);
            log::Info("net: connection {} ({}) ended: {}", id, connection->Address(), Describe(reason));
            Remove(id, reason);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void NetServer::PollLocal() {
    if (localCount_ == 0) return;  // a dedicated server: no list to build every frame
    for (ConnectionId id : ConnectionIds()) {
        auto it = connections_.find(id);
        if (it == connections_.end() || !it->second.local) continue;
        if (!it->second.announced) {
            it->second.announced = true;
            if (onConnected) onConnected(*it->second.connection);
        }
        // Nothing a callback does removes it here: removal only happens below, and Stop waits for Poll's end.
        it->second.local->DeliverArrived(messages_);
        if (auto reason = it->second.local->CheckEnded()) Remove(id, *reason);
    }
}

void NetServer::Remove(ConnectionId id, DisconnectReason reason) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    Slot& slot = it->second;
    if (!slot.local) {
        auto* enet = static_cast<EnetConnection*>(slot.connection.get());
        enet->Detach(reason);
        std::erase(enetConnections_, enet);
    }
    if (slot.announced && onDisconnected) onDisconnected(*slot.connection, reason);
    pastTraffic_ += slot.connection->Traffic();
    if (slot.local) --localCount_;
    connections_.erase(id);
    ++removals_;
}

void NetServer::CollectWireTotals() {
    // ENet's counters are 32-bit and meant to be reset by the user.
    wireSent_ += host_->totalSentData;
    wireReceived_ += host_->totalReceivedData;
    wireDatagramsSent_ += host_->totalSentPackets;
    host_->totalSentData = 0;
    host_->totalSentPackets = 0;
    host_->totalReceivedData = 0;
}

Connection* NetServer::Find(ConnectionId id) {
    auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.connection.get();
}

std::vector<ConnectionId> NetServer::ConnectionIds() const {
    std::vector<ConnectionId> ids;
    ids.reserve(connections_.size());
    for (auto& [id, slot] : connections_) ids.push_back(id);
    return ids;
}

void NetServer::Disconnect(ConnectionId id, DisconnectReason reason) {
    if (Connection* c = Find(id)) c->Disconnect(reason);
}

std::unique_ptr<LocalConnection> NetServer::AcceptLocal() {
    ConnectionId id = nextId_++;
    auto [serverEnd, clientEnd] = LocalConnection::CreatePair(id, id);
    Slot& slot = connections_[id];
    slot.local = serverEnd.get();
    ++localCount_;
    slot.connection = std::move(serverEnd);
    log::Info("net: connection {} is the local client", id);
    return std::move(clientEnd);
}

TrafficStats NetServer::Traffic() const {
    TrafficStats total = pastTraffic_;
    for (auto& [id, slot] : connections_) total += slot.connection->Traffic();
    return total;
}

}  // namespace dm::net
