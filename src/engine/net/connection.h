#pragma once
// One end of a conversation: the server's view of one client, or a client's view of its server. The same
// interface covers ENet peers and the in-process link of a host, so handlers never know which they talk to.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/net/message.h"
#include "engine/net/receive_limits.h"

namespace dm::net {

class MessageRegistry;

using ConnectionId = uint32_t;
constexpr ConnectionId kNoConnection = 0;

// Why a connection ended. It travels as ENet's 32-bit disconnect data, so both ends report the same
// reason; the game may pass its own values from kFirstGameReason up.
enum class DisconnectReason : uint32_t {
    Lost = 0,            // timed out or gone without a word (what ENet reports for a timeout)
    Closed = 1,          // closed on purpose by one side
    Malformed = 2,       // the peer sent data that did not decode
    ServerStopping = 3,  // the server is shutting down
    ConnectFailed = 4,   // never connected; reported locally, never sent
    OverBudget = 5,      // the peer kept sending more than the server's budget for it
    LoginTimeout = 6,    // the peer did not log in within the server's deadline
    TooManyConnections = 7,  // the server has as many connections from the peer's address as it takes
    NotReading = 8,      // so much waited unsent for the peer that it cannot be reading
};
constexpr uint32_t kFirstGameReason = 100;
const char* Describe(DisconnectReason reason);

// Message traffic of our layer: one message is one packet, its bytes counted with the id.
struct TrafficStats {
    uint64_t messagesSent = 0;
    uint64_t messagesReceived = 0;
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    TrafficStats& operator+=(const TrafficStats& o);
};

class Connection {
public:
    explicit Connection(ConnectionId id) : id_(id) {}
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Unique within one server for its whole run; handlers that keep a connection past the call keep this.
    ConnectionId Id() const { return id_; }
    // "ip:port", or "local" for the in-process link; for log lines.
    virtual std::string Address() const = 0;

    // Set by the login step; handlers registered with NeedsLogin::Yes run only while it is set.
    bool IsAuthenticated() const { return authenticated_; }
    void SetAuthenticated(bool value) { authenticated_ = value; }
    // Whatever the layer above attaches (its account or lobby state); never touched here.
    void* UserData() const { return userData_; }
    void SetUserData(void* data) { userData_ = data; }

    // Reliable and in order. False when the connection is closing (quietly: its disconnect event is on
    // the way) or, with one error line, when the encoded message is over kMaxMessageSize.
    template <NetMessage M>
    bool Send(const M& message);
    // An already encoded message: id and payload.
    bool SendPacket(std::span<const uint8_t> packet);

    // Closes after what was already sent has gone out; the peer sees `reason`. Idempotent: the first
    // reason stands. Nothing received afterwards reaches a handler.
    void Disconnect(DisconnectReason reason = DisconnectReason::Closed);
    bool IsOpen() const { return !closedWith_; }
    std::optional<DisconnectReason> ClosedWith() const { return closedWith_; }

    // Hands one received packet to `registry`. Data that does not decode closes the connection
    // (DisconnectReason::Malformed); packets after Disconnect are counted and dropped unread.
    void Deliver(const MessageRegistry& registry, std::span<const uint8_t> packet);

    const TrafficStats& Traffic() const { return traffic_; }

    // ---- what a server takes from it (ConnectionGuard; without one, everything) ----
    void SetGuard(std::unique_ptr<ConnectionGuard> guard);
    // One received message of kind `key` may be handled. Over a budget it is dropped; a connection that
    // keeps being over one is closed here (OverBudget) with one warning line counting what it lost.
    bool Admit(uint32_t key, const char* name, const Budget& budget);
    // A warning about this connection may be written now: a few per interval, the rest are counted, and
    // the count is written before the next one that is allowed, or by ReportHeldBackWarnings.
    bool MayWarn();
    // One line with the warnings held back, if any: at the end of the connection.
    void ReportHeldBackWarnings();
    uint64_t MessagesDropped() const { return guard_ ? guard_->Dropped() : 0; }

protected:
    virtual bool Transmit(std::span<const uint8_t> packet) = 0;
    virtual void Close(DisconnectReason reason) = 0;
    // For a transport that learned the peer has gone: no Close, nothing more is sent.
    void MarkClosed(DisconnectReason reason) {
        if (!closedWith_) closedWith_ = reason;
    }

private:
    static NetWriter& SendScratch();

    ConnectionId id_;
    bool authenticated_ = false;
    void* userData_ = nullptr;
    std::optional<DisconnectReason> closedWith_;
    TrafficStats traffic_;
    std::unique_ptr<ConnectionGuard> guard_;
};

template <NetMessage M>
bool Connection::Send(const M& message) {
    NetWriter& writer = SendScratch();
    writer.Clear();
    EncodeMessage(message, writer);
    return SendPacket(writer.Bytes());
}

}  // namespace dm::net
