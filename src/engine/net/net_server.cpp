#include "engine/net/net_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "engine/core/log.h"
#include "engine/net/connect_gate.h"
#include "engine/net/enet_connection.h"
#include "engine/net/peer_timeouts.h"

namespace dm::net {

namespace {
// Service calls in one Poll; each reads what the socket holds, up to 256 datagrams.
constexpr int kServiceCallsPerPoll = 16;
// Failed sends one Poll or Flush goes on past. ENet's send pass stops at the first peer whose datagram the
// kernel refuses, before the peers after it and before receiving; that datagram is gone from the peer's
// queue, so servicing again goes on with the rest. Each retry is a pass over every peer: when all of
// them fail (no route at all) a frame takes this many and leaves the rest for the next.
constexpr int kFailedSendsPerPoll = 256;
// Lines about refused connections: a few, then one now and then with the count of the others.
constexpr Budget kRefusalLines{1, 5};

// The server of each listening host, for the intercept callback (ENet's host has no user data).
std::unordered_map<const ENetHost*, NetServer*>& ListeningServers() {
    static std::unordered_map<const ENetHost*, NetServer*> servers;
    return servers;
}
}  // namespace

// ENet calls this for every datagram it receives, before it reads it. A connect datagram passes the
// connect gate or is dropped unanswered (1). A datagram with a reliable command is acknowledged in the
// send that follows within the same service call; what waits for that peer is handed to ENet now, so
// that it rides in the acknowledgement's datagram instead of one of its own.
int NetServer::Intercept(ENetHost* host, ENetEvent*) {
    auto found = ListeningServers().find(host);
    if (found == ListeningServers().end()) return 0;
    NetServer& server = *found->second;
    if (IsConnectDatagram(*host)) return server.connectGate_->Admit(*host, server.limitsClock_) ? 0 : 1;
    if (server.sendInterval_ <= 0) return 0;
    EnetConnection* sender = SenderOfReceivedDatagram(*host);
    if (sender && sender->WaitingMessages() > 0 && !sender->Closing() && AsksForAcknowledgement(*host))
        sender->Pump(EnetConnection::Packets::Riding);
    return 0;  // ENet reads the datagram as usual
}

NetServer::NetServer() : connectGate_(std::make_unique<ConnectGate>()) {}

NetServer::~NetServer() {
    onConnected = nullptr;
    onDisconnected = nullptr;
    StopNow();
}

bool NetServer::Start(const ServerOptions& options) {
    startError_.clear();
    if (host_) {
        startError_ = "the server is already listening on port " + std::to_string(Port());
        return false;
    }
    if (!AcquireEnet()) {
        startError_ = "the network library did not start";
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = options.port;
    if (!options.bindAddress.empty() && enet_address_set_host(&address, options.bindAddress.c_str()) != 0) {
        startError_ = "the address " + options.bindAddress +
                      " does not resolve (give an IPv4 address or a host name; IPv6 is not supported)";
        ReleaseEnet();
        return false;
    }
    size_t peers = std::clamp<size_t>(options.maxConnections, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host_) {
        startError_ = "cannot listen on " + FormatAddress(address) + ": the port is in use or not allowed";
        ReleaseEnet();
        return false;
    }
    SizeSocketBuffers(options.socketBufferBytes);
    host_->maximumPacketSize = kEnetMaximumPacketSize;
    host_->maximumWaitingData = kEnetMaximumWaitingData;
    enetAcquired_ = true;
    stopGraceSeconds_ = options.stopGraceSeconds;
    sendInterval_ = std::max(0.0, options.sendInterval);
    receiveLimits_ = options.receive;
    messagesPerPoll_ = options.messagesPerPoll;
    loginDeadline_ = std::max(0.0, options.loginDeadline);
    connectionsPerAddress_ = options.connectionsPerAddress;
    unsentCeiling_ = options.unsentCeiling;
    clock_ = options.clock;
    limitsClock_ = LimitsNow();
    connectGate_->Configure(options.connects);
    longestResendWait_ = options.connects.peerTimeouts.longestResendWait;
    ListeningServers()[host_] = this;
    host_->intercept = &NetServer::Intercept;
    // The program says where it listens in its own words; this is the transport's detail.
    log::Debug("net: server listening on port {}", Port());
    return true;
}

void NetServer::SizeSocketBuffers(size_t bytes) {
    if (bytes == 0) return;
    const int wanted = static_cast<int>(std::min<size_t>(bytes, 1u << 30));
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, wanted);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, wanted);
    // The kernel caps the size at its limit without a word, and reports twice what it grants (its own
    // bookkeeping included).
    int granted = 0;
    socklen_t length = sizeof granted;
    if (getsockopt(host_->socket, SOL_SOCKET, SO_RCVBUF, &granted, &length) == 0 && granted / 2 < wanted)
        log::Info("net: the socket's receive buffer is {} KiB, not the {} KiB asked for (the system's limit, "
                  "net.core.rmem_max): a busy server may have datagrams dropped while it runs its frame",
                  granted / 2 / 1024, wanted / 1024);
}

uint16_t NetServer::Port() const { return host_ ? host_->address.port : 0; }

double NetServer::LimitsNow() const { return clock_ ? clock_->Now() : SteadySeconds(); }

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
            errno = 0;
            const int r = enet_host_service(host_, &event, 10);
            if (r < 0) sendFailures_.Note(errno, limitsClock_);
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
        sendFailures_.WriteRest();
        ListeningServers().erase(host_);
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
        limitsClock_ = LimitsNow();
        PumpConnections(Pumping::Due);
        ServiceEnet();
        BoundResends();
        CloseLateLogins();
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
    // enet_host_flush says nothing of a failed send; the kernel's error number does (ENet leaves
    // EWOULDBLOCK behind for a full socket buffer, which is no failure: ENet sends that again itself).
    for (int failures = 0; failures < kFailedSendsPerPoll; ++failures) {
        errno = 0;
        enet_host_flush(host_);
        const int error = errno;
        if (error == 0 || error == EAGAIN || error == EWOULDBLOCK) break;
        sendFailures_.Note(error, limitsClock_);
    }
}

void NetServer::BoundResends() {
    if (longestResendWait_ <= 0) return;
    for (EnetConnection* connection : enetConnections_)
        if (ENetPeer* peer = connection->Peer()) BoundResendWaits(*peer, longestResendWait_);
}

void NetServer::ServiceEnet() {
    lastPoll_ = {};
    pollWork_ = 0;
    ENetEvent event;
    // Once the Poll's share is handled, what ENet holds waits for the next one: however fast clients
    // send, a frame ends. A handler may stop the server's host only through Stop, which waits for the
    // end of Poll.
    int failures = 0;
    for (int call = 0; call < kServiceCallsPerPoll && !PollBudgetSpent();) {
        errno = 0;
        const int r = enet_host_service(host_, &event, 0);
        if (r < 0) {
            // One peer's datagram was refused (see kFailedSendsPerPoll): service the others.
            sendFailures_.Note(errno, limitsClock_);
            if (++failures >= kFailedSendsPerPoll) break;
            continue;
        }
        ++call;
        if (r == 0) break;
        HandleEvent(event);
        while (!PollBudgetSpent() && enet_host_check_events(host_, &event) > 0) HandleEvent(event);
    }
    lastPoll_.budgetSpent = PollBudgetSpent();
}

bool NetServer::PollBudgetSpent() const {
    return messagesPerPoll_ > 0 && pollWork_ >= messagesPerPoll_;
}

void NetServer::CloseLateLogins() {
    while (!loginDeadlines_.empty() && loginDeadlines_.front().first <= limitsClock_) {
        const ConnectionId id = loginDeadlines_.front().second;
        loginDeadlines_.pop_front();
        Connection* c = Find(id);
        if (!c || !c->IsOpen() || c->IsAuthenticated()) continue;
        log::Info("net: connection {} ({}) did not log in within {} s; closing", id, c->Address(), loginDeadline_);
        c->Disconnect(DisconnectReason::LoginTimeout);
    }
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
    ++lastPoll_.events;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            ++pollWork_;
            if (stopping_) {
                enet_peer_disconnect_now(event.peer, static_cast<enet_uint32>(DisconnectReason::ServerStopping));
                break;
            }
            connectGate_->Connected(*event.peer);
            if (AddressHasRoom(event.peer)) Accept(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (connection) {
                const size_t waiting = connection->WaitingMessages();
                const uint64_t before = connection->Traffic().messagesReceived;
                const uint64_t droppedBefore = connection->MessagesDropped();
                connection->Receive(messages_, {event.packet->data, event.packet->dataLength});
                const size_t read = static_cast<size_t>(connection->Traffic().messagesReceived - before);
                lastPoll_.messages += read;
                lastPoll_.dropped += static_cast<size_t>(connection->MessagesDropped() - droppedBefore);
                pollWork_ += std::max<size_t>(read, 1);
                // An answer (a login result, a pong, a character list) goes at the next send, with what
                // waits before it: the peer is listening now.
                if (sendInterval_ > 0 && connection->WaitingMessages() > waiting) connection->Pump();
            } else {
                ++pollWork_;
            }
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            ++pollWork_;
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

void NetServer::Accept(ENetPeer* peer) {
    ConnectionId id = nextId_++;
    auto owned = std::make_unique<EnetConnection>(id, peer, &queueClock_, sendInterval_, unsentCeiling_);
    owned->SetGuard(std::make_unique<ConnectionGuard>(receiveLimits_, &limitsClock_));
    peer->data = owned.get();
    enetConnections_.push_back(owned.get());
    Slot& slot = connections_[id];
    slot.connection = std::move(owned);
    slot.announced = true;
    slot.addressHost = peer->address.host;
    ++connectionsOfAddress_[slot.addressHost];
    if (loginDeadline_ > 0) loginDeadlines_.emplace_back(limitsClock_ + loginDeadline_, id);
    log::Info("net: connection {} from {}", id, slot.connection->Address());
    if (onConnected) onConnected(*slot.connection);
}

bool NetServer::AddressHasRoom(ENetPeer* peer) {
    if (connectionsPerAddress_ == 0) return true;
    auto it = connectionsOfAddress_.find(peer->address.host);
    if (it == connectionsOfAddress_.end() || it->second < connectionsPerAddress_) return true;
    // Refused before it becomes a connection: the peer hears why, and nothing else is kept of it.
    enet_peer_disconnect(peer, static_cast<enet_uint32>(DisconnectReason::TooManyConnections));
    ++refusedConnections_;
    if (refusalLines_.Take(kRefusalLines, limitsClock_)) {
        log::Warning("net: refused a connection from {}: it has {} connection(s) already, the most one address "
                     "may have{}",
                     FormatAddress(peer->address), it->second,
                     refusalsNotWritten_ > 0 ? " (" + std::to_string(refusalsNotWritten_) + " more refused before)"
                                             : std::string());
        refusalsNotWritten_ = 0;
    } else {
        ++refusalsNotWritten_;
    }
    return false;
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
        if (auto counted = connectionsOfAddress_.find(slot.addressHost); counted != connectionsOfAddress_.end())
            if (--counted->second == 0) connectionsOfAddress_.erase(counted);
    }
    slot.connection->ReportHeldBackWarnings();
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

ConnectStats NetServer::RefusedConnectAttempts() const { return connectGate_->Stats(); }

size_t NetServer::HalfOpenConnections() const { return host_ ? ConnectGate::HalfOpen(*host_) : 0; }

TrafficStats NetServer::Traffic() const {
    TrafficStats total = pastTraffic_;
    for (auto& [id, slot] : connections_) total += slot.connection->Traffic();
    return total;
}

}  // namespace dm::net
