#pragma once
// The client side of the transport: one connection to one server, over ENet or, for a host's own client,
// over the in-process link. Events and messages reach the game only inside Poll(), on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/net/connection.h"
#include "engine/net/message_registry.h"
#include "engine/net/peer_timeouts.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace dm::net {

class LocalConnection;
class NetServer;

enum class ClientState : uint8_t { Disconnected, Connecting, Connected, Disconnecting };
const char* Describe(ClientState state);

class NetClient {
public:
    // `clock` times the connect attempt and the disconnect handshake; it must outlive the client.
    explicit NetClient(const Clock& clock);
    // Disconnects at once without calling the callbacks.
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    static constexpr double kDefaultConnectTimeout = 5.0;
    // How long Disconnect waits for the server's acknowledgement before giving up on it: long enough for
    // the goodbye and a few resends of it over a slow, lossy link.
    static constexpr double kDisconnectGraceSeconds = 5.0;

    // A connection that has heard nothing from the server this long after it came up is taken as lost:
    // the server never completed its side of the handshake (its reply's acknowledgement was lost, and a
    // server lets a half-open peer go without asking again), so nothing would ever arrive.
    static constexpr double kFirstAnswerSeconds = 5.0;

    // What the connection outlasts; set before Connect (the next connection takes them).
    void SetPeerTimeouts(const PeerTimeouts& timeouts) { timeouts_ = timeouts; }
    const PeerTimeouts& Timeouts() const { return timeouts_; }

    // Starts connecting. False, with one log line, when not disconnected or when the host does not
    // resolve; otherwise a later Poll reports onConnected or onConnectFailed (after `timeoutSeconds`).
    bool Connect(const std::string& host, uint16_t port, double timeoutSeconds = kDefaultConnectTimeout);
    // "HOST:PORT".
    bool Connect(std::string_view address, double timeoutSeconds = kDefaultConnectTimeout);
    // A host's own client: connects in-process to `server` (which must outlive the link or end it first).
    bool ConnectLocal(NetServer& server);
    // Connected: closes after what was sent has gone out, onDisconnected follows. Connecting: gives up
    // the attempt quietly.
    void Disconnect(DisconnectReason reason = DisconnectReason::Closed);

    void Poll();
    void Flush();

    ClientState State() const { return state_; }
    bool IsConnected() const { return state_ == ClientState::Connected; }
    bool IsLocal() const { return local_ != nullptr; }
    // The connection to the server while connected (or disconnecting), otherwise nullptr.
    Connection* ServerConnection() {
        return state_ == ClientState::Connected || state_ == ClientState::Disconnecting ? connection_.get() : nullptr;
    }

    template <NetMessage M>
    bool Send(const M& message) {
        return state_ == ClientState::Connected && connection_->Send(message);
    }

    MessageRegistry& Messages() { return messages_; }

    std::function<void(Connection&)> onConnected;
    std::function<void(DisconnectReason)> onDisconnected;
    // The attempt ended without a connection: no answer in time, or refused.
    std::function<void(const std::string& why)> onConnectFailed;

    // Message traffic over every connection this client has had.
    TrafficStats Traffic() const;
    uint64_t WireBytesSent() const { return wireSent_; }
    uint64_t WireBytesReceived() const { return wireReceived_; }
    // ENet's estimate of the share of reliable datagrams to the server that were lost (0 to 1); 0 while
    // not connected over ENet.
    double PacketLoss() const;

private:
    // The connection hands ENet what the server's window has room for (EnetConnection::Pump).
    void PumpConnection();
    void PollEnet();
    void PollLocal();
    void NoticeClosing();
    void FailConnect(const std::string& why);
    void End(DisconnectReason reason);
    void Teardown();
    void CollectWireTotals();

    const Clock& clock_;
    PeerTimeouts timeouts_;
    MessageRegistry messages_;
    ClientState state_ = ClientState::Disconnected;
    std::string serverAddress_;
    double deadline_ = 0;  // of the connect attempt or of the disconnect handshake
    // Until the server's first datagram after the connect (firstAnswerDeadline_ > 0): ENet's receive time
    // at the connect.
    double firstAnswerDeadline_ = 0;
    uint32_t receiveTimeAtConnect_ = 0;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    std::unique_ptr<Connection> connection_;
    LocalConnection* local_ = nullptr;  // connection_ when it is the in-process link
    TrafficStats pastTraffic_;
    uint64_t wireSent_ = 0;
    uint64_t wireReceived_ = 0;
    bool polling_ = false;
};

}  // namespace dm::net
