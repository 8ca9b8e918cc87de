/*
 * Runs one client session from connect attempt to teardown, with state_ deciding what each call
 * may do. Connect and ConnectLocal only start an attempt. Poll then moves the session on, through
 * PollEnet for a socket or PollLocal for the in-process link, and hands incoming data to the
 * handlers in messages_. Closing goes through NoticeClosing and ends in End, while a failed
 * attempt ends in FailConnect. Both run Teardown before their callback, so the caller must keep
 * polling after Disconnect to see a connected session finish.
 */
#include "engine/net/net_client.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/log.h"
#include "engine/net/enet_connection.h"
#include "engine/net/host_port.h"
#include "engine/net/local_connection.h"
#include "engine/net/net_server.h"

namespace dm::net {

namespace {
// The client has a single connection; its id only shows in log lines.
constexpr ConnectionId kServerConnectionId = 1;
}  // namespace

const char* Describe(ClientState state) {
    switch (state) {
        case ClientState::Disconnected:
            return "disconnected";
        case ClientState::Connecting:
            return "connecting";
        case ClientState::Connected:
            return "connected";
        case ClientState::Disconnecting:
            return "disconnecting";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "unknown";
}

NetClient::NetClient(const Clock& clock) : clock_(clock) {}

NetClient::~NetClient() {
    // For a connected peer ENet sends one notice and resets it without waiting for an
    // acknowledgement, so no event follows and onDisconnected is not called. An attempt still in
    // progress is just dropped by Teardown.
    if (peer_ && state_ != ClientState::Connecting)
        enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::Closed));
    Teardown();
}

bool NetClient::Connect(std::string_view address, double timeoutSeconds) {
    auto parsed = ParseHostPort(address);
    if (!parsed) {
        log::Error("net: '{}' is not a HOST:PORT address", address);
        return false;
    }
    return Connect(parsed->host, parsed->port, timeoutSeconds);
}

// AcquireEnet must be paired with one ReleaseEnet. Until host_ exists the failure paths release
// directly; from then on Teardown does it together with destroying the host.
bool NetClient::Connect(const std::string& host, uint16_t port, double timeoutSeconds) {
    if (state_ != ClientState::Disconnected) {
        log::Error("net: cannot connect to {}:{} while {}", host, port, Describe(state_));
        return false;
    }
    if (!AcquireEnet()) return false;
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        log::Error("net: cannot resolve {}", host);
        ReleaseEnet();
        return false;
    }
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) {
        log::Error("net: cannot open a client socket");
        ReleaseEnet();
        return false;
    }
    host_->maximumPacketSize = kEnetMaximumPacketSize;
    // Only queues the connect request; it goes out and is answered while later calls service the
    // host.
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!peer_) {
        log::Error("net: cannot start connecting to {}", FormatAddress(address));
        Teardown();
        return false;
    }
    ApplyPeerTimeouts(*peer_, timeouts_);
    serverAddress_ = FormatAddress(address);
    state_ = ClientState::Connecting;
    deadline_ = clock_.Now() + timeoutSeconds;
    log::Info("net: connecting to {}", serverAddress_);
    return true;
}

bool NetClient::ConnectLocal(NetServer& server) {
    if (state_ != ClientState::Disconnected) {
        log::Error("net: cannot connect to the local server while {}", Describe(state_));
        return false;
    }
    auto link = server.AcceptLocal();
    // Taken before the move below, which leaves link empty. local_ does not own the link, it also
    // marks the session as in-process wherever a cast to EnetConnection would be wrong.
    local_ = link.get();
    connection_ = std::move(link);
    serverAddress_ = "local";
    state_ = ClientState::Connecting;
    return true;
}

// In Connected the session is not torn down here: connection_ stays alive, so a message handler
// may call this while that connection is still inside Receive. Repeated calls while closing return
// early and keep the first reason and deadline.
void NetClient::Disconnect(DisconnectReason reason) {
    switch (state_) {
        case ClientState::Disconnected:
        case ClientState::Disconnecting:
            return;
        case ClientState::Connecting:
            log::Info("net: gave up connecting to {}", serverAddress_);
            Teardown();
            return;
        case ClientState::Connected:
            connection_->Disconnect(reason);
            NoticeClosing();
            return;
    }
}

void NetClient::Poll() {
    // A handler that calls Poll again returns here, so events are not handled inside one another.
    if (polling_) return;
    polling_ = true;
    if (local_)
        PollLocal();
    else if (host_)
        PollEnet();
    polling_ = false;
}

void NetClient::Flush() {
    if (!host_) return;
    // Pumping comes first so that the messages it hands to ENet leave with this flush.
    PumpConnection();
    enet_host_flush(host_);
}

void NetClient::PumpConnection() {
    if (connection_ && !local_) static_cast<EnetConnection*>(connection_.get())->Pump();
}

void NetClient::PollEnet() {
    PumpConnection();
    ENetEvent event;
    // The conditions are checked again after each event because a callback may have ended the
    // session, or started another over a new host or the local link. The zero timeout keeps the
    // call from blocking.
    while (host_ && !local_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                auto owned = std::make_unique<EnetConnection>(kServerConnectionId, event.peer);
                event.peer->data = owned.get();
                connection_ = std::move(owned);
                state_ = ClientState::Connected;
                firstAnswerDeadline_ = clock_.Now() + kFirstAnswerSeconds;
                // Baseline for the first-answer check below: a later lastReceiveTime that differs
                // from it means the server has sent something since.
                receiveTimeAtConnect_ = event.peer->lastReceiveTime;
                log::Info("net: connected to {}", serverAddress_);
                if (onConnected) onConnected(*connection_);
                NoticeClosing();
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                // The peer's data pointer was set at the connect event, so a packet is read only
                // if it belongs to the current connection. It is destroyed either way.
                if (connection_ && event.peer->data == connection_.get()) {
                    static_cast<EnetConnection*>(connection_.get())
                        ->Receive(messages_, {event.packet->data, event.packet->dataLength});
                    NoticeClosing();
                }
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (state_ == ClientState::Connecting) {
                    peer_ = nullptr;  // ENet has reset it already
                    FailConnect(fmt::format("{} refused the connection", serverAddress_));
                } else {
                    auto* enet = static_cast<EnetConnection*>(connection_.get());
                    // A reason recorded on our side wins over the number that came with the event.
                    DisconnectReason reason = enet->ClosedWith().value_or(static_cast<DisconnectReason>(event.data));
                    enet->Detach(reason);
                    // ENet has already reset the peer, so clearing the pointer keeps Teardown from
                    // resetting it again.
                    peer_ = nullptr;
                    End(reason);
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (!host_ || local_) return;
    if (peer_) BoundResendWaits(*peer_, timeouts_.longestResendWait);
    CollectWireTotals();
    if (state_ == ClientState::Connected && firstAnswerDeadline_ > 0 && peer_) {
        if (peer_->lastReceiveTime != receiveTimeAtConnect_) {
            firstAnswerDeadline_ = 0;
        } else if (clock_.Now() >= firstAnswerDeadline_) {
            log::Warning("net: {} has not answered since the connection came up; taking it as lost", serverAddress_);
            // Drops the peer without telling the server and without raising a disconnect event,
            // which is why End is called by hand below.
            enet_peer_reset(peer_);
            static_cast<EnetConnection*>(connection_.get())->Detach(DisconnectReason::Lost);
            peer_ = nullptr;
            End(DisconnectReason::Lost);
            return;
        }
    }
    // deadline_ serves both waits, and state_ tells which one is running. With the default
    // timeout, a Connect at 100.0 fails at the first Poll from 105.0 on.
    if (state_ == ClientState::Connecting && clock_.Now() >= deadline_) {
        FailConnect(fmt::format("no answer from {}", serverAddress_));
    } else if (state_ == ClientState::Disconnecting && clock_.Now() >= deadline_) {
        End(connection_->ClosedWith().value_or(DisconnectReason::Closed));
    }
}

void NetClient::PollLocal() {
    // The in-process link has no handshake, so the first Poll after ConnectLocal completes it.
    // That way onConnected still comes from Poll and not from inside ConnectLocal.
    if (state_ == ClientState::Connecting) {
        state_ = ClientState::Connected;
        if (onConnected) onConnected(*connection_);
        NoticeClosing();
        if (!local_) return;  // a callback gave up on the link
    }
    local_->DeliverArrived(messages_);
    NoticeClosing();
    // Checked after delivery, so messages that have arrived reach their handlers before the link
    // is reported as ended. The grace deadline is not consulted for a local link.
    if (auto reason = local_->CheckEnded()) End(*reason);
}

// The connection closes itself on malformed data and handlers may close it directly: follow it.
void NetClient::NoticeClosing() {
    // Only the step out of Connected sets the deadline, so calling this after every callback
    // cannot extend the grace period.
    if (state_ == ClientState::Connected && connection_ && !connection_->IsOpen()) {
        state_ = ClientState::Disconnecting;
        deadline_ = clock_.Now() + kDisconnectGraceSeconds;
    }
}

void NetClient::FailConnect(const std::string& why) {
    log::Warning("net: could not connect: {}", why);
    Teardown();
    if (onConnectFailed) onConnectFailed(why);
}

void NetClient::End(DisconnectReason reason) {
    log::Info("net: disconnected from {}: {}", serverAddress_, Describe(reason));
    Teardown();
    if (onDisconnected) onDisconnected(reason);
}

// Back to Disconnected with nothing of the old session left, so a callback may connect again.
void NetClient::Teardown() {
    if (connection_) {
        // The counts are saved before the connection is destroyed; Traffic() adds only a live
        // connection to them, so nothing is counted twice.
        pastTraffic_ += connection_->Traffic();
        if (!local_) static_cast<EnetConnection*>(connection_.get())->Detach(DisconnectReason::Closed);
        connection_.reset();
    }
    local_ = nullptr;
    if (host_) {
        if (peer_) enet_peer_reset(peer_);
        // Last chance to read the host's counters, which go away with it.
        CollectWireTotals();
        enet_host_destroy(host_);
        host_ = nullptr;
        ReleaseEnet();
    }
    peer_ = nullptr;
    state_ = ClientState::Disconnected;
}

// Requires a non-null host_. Zeroing after each addition makes every call add only what is new:
// 1200 bytes, then 300 more, give 1500 and not 2700.
void NetClient::CollectWireTotals() {
    wireSent_ += host_->totalSentData;
    wireReceived_ += host_->totalReceivedData;
    host_->totalSentData = 0;
    host_->totalReceivedData = 0;
}

double NetClient::PacketLoss() const {
    if (!peer_ || state_ != ClientState::Connected) return 0;
    // ENet keeps the loss as a fraction of 65536, so a packetLoss of 6554 gives about 0.1.
    return static_cast<double>(peer_->packetLoss) / static_cast<double>(ENET_PEER_PACKET_LOSS_SCALE);
}

TrafficStats NetClient::Traffic() const {
    TrafficStats total = pastTraffic_;
    if (connection_) total += connection_->Traffic();
    return total;
}

}  // namespace dm::net
