#pragma once
// The server side of the transport: listens on one UDP port through ENet and also accepts the in-process
// link of a host's own client. Events and messages reach the game only inside Poll(), on the calling
// (main) thread; nothing runs on other threads.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/connection.h"
#include "engine/net/local_connection.h"
#include "engine/net/message_registry.h"
#include "engine/net/send_failures.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetEvent ENetEvent;
typedef struct _ENetPeer ENetPeer;

namespace dm::net {

class ConnectGate;
class EnetConnection;

struct ServerOptions {
    std::string bindAddress;  // empty: every interface
    uint16_t port = 0;        // 0: an ephemeral port, read it back from Port()
    size_t maxConnections = 256;
    // How long Stop() waits for clients to acknowledge the disconnect before dropping them.
    double stopGraceSeconds = 1.0;
    // Seconds a queued message may wait in its connection before it is handed to ENet, so that those of
    // several frames share a datagram; whole datagrams' worth, a close, an answer and what rides with an
    // acknowledgement go at once. Each datagram costs the sender a system call and, on one machine, the
    // receiver's side too, so a busy server sends fewer, fuller ones. 0: everything queued goes at every
    // Poll and Flush.
    double sendInterval = 0;

    // ---- what one client may cost the server; the game's server sets them (docs/operations.md) ----
    // The message budgets of every ENet connection (the in-process link of a host has none).
    ReceiveLimits receive = {};
    // Received messages handled in one Poll over all connections (a connect or disconnect counts as
    // one): once they are reached, the rest waits in ENet for the next Poll. ENet hands out the packets
    // of its connections one connection at a time in turn, so each has its share of them. 0: no bound.
    size_t messagesPerPoll = 4096;
    // Seconds a connection has to log in (Connection::SetAuthenticated) before it is closed
    // (LoginTimeout); 0: no deadline.
    double loginDeadline = 0;
    // Connections at once from one IP address; one more is refused (TooManyConnections). 0: no limit.
    size_t connectionsPerAddress = 0;
    // Bytes that may wait unsent for one client: past them it is closed (NotReading). 0: no ceiling.
    size_t unsentCeiling = 0;
    // Connect attempts let in before ENet allocates a peer, and how long a peer that has not completed
    // the handshake is kept (engine/net/connect_gate.h). None by default: ENet's own behaviour.
    ConnectGateOptions connects = {};
    // Bytes the kernel may hold of the socket's received and of its unsent datagrams (SO_RCVBUF, SO_SNDBUF);
    // the system's limit (net.core.rmem_max, wmem_max) may give less, which the start logs. Datagrams that
    // arrive while the game runs its frame wait there, and once it is full the kernel drops them. 0: ENet's
    // 256 KiB.
    size_t socketBufferBytes = 0;
    // The time of the budgets and the login deadline; none: the steady clock. Must outlive the server.
    const Clock* clock = nullptr;
};

// What the last Poll took from ENet.
struct PollStats {
    size_t events = 0;    // connects, disconnects and packets
    size_t messages = 0;  // the messages in those packets, handled or dropped
    size_t dropped = 0;   // of those, dropped for being over a budget
    bool budgetSpent = false;  // messagesPerPoll was reached: ENet may hold more for the next Poll
};

class NetServer {
public:
    NetServer();
    // Stops without calling the callbacks: call Stop() first to hear about every disconnect.
    ~NetServer();
    NetServer(const NetServer&) = delete;
    NetServer& operator=(const NetServer&) = delete;

    // Opens the port. False when the address does not resolve or the port is taken; StartError says which.
    bool Start(const ServerOptions& options);
    // Why the last Start failed, for the caller's one message ("the address ... does not resolve ...").
    const std::string& StartError() const { return startError_; }
    // Disconnects every connection (ServerStopping), each reported through onDisconnected, and closes the
    // port. Called from inside Poll it takes effect at the end of that Poll.
    void Stop();
    bool IsListening() const { return host_ != nullptr; }
    // The bound port (the ephemeral one when the options asked for 0); 0 when not listening.
    uint16_t Port() const;

    MessageRegistry& Messages() { return messages_; }

    // Called inside Poll. A Connection reference is valid during the call; keep the id beyond it.
    std::function<void(Connection&)> onConnected;
    // The last call for a connection; it is removed right after.
    std::function<void(Connection&, DisconnectReason)> onDisconnected;

    // Runs every pending event: connects, messages (in arrival order per connection), disconnects.
    void Poll();
    // Sends what is queued now instead of at the next Poll: call it after the frame's replication.
    void Flush();

    Connection* Find(ConnectionId id);
    size_t ConnectionCount() const { return connections_.size(); }
    // How many connections were removed so far: while it stays the same, a Connection* that Find gave
    // stays valid.
    uint64_t Removals() const { return removals_; }
    std::vector<ConnectionId> ConnectionIds() const;

    template <NetMessage M>
    bool Send(ConnectionId id, const M& message) {
        Connection* c = Find(id);
        return c && c->Send(message);
    }
    void Disconnect(ConnectionId id, DisconnectReason reason = DisconnectReason::Closed);

    // The server's end of a new in-process link is kept here (announced by onConnected on the next Poll);
    // the returned end belongs to the host's local client. Works without Start().
    std::unique_ptr<LocalConnection> AcceptLocal();

    // Message traffic over every connection this server has had.
    TrafficStats Traffic() const;
    // What ENet put on and took off the wire, protocol overhead included.
    uint64_t WireBytesSent() const { return wireSent_; }
    uint64_t WireBytesReceived() const { return wireReceived_; }
    // UDP datagrams sent, counted at each Poll.
    uint64_t WireDatagramsSent() const { return wireDatagramsSent_; }
    const PollStats& LastPoll() const { return lastPoll_; }
    // Connections refused for their address, over this server's run.
    uint64_t RefusedConnections() const { return refusedConnections_; }
    // Connect attempts refused before they had a peer (the rates, a full table), over this server's run.
    ConnectStats RefusedConnectAttempts() const;
    // Peers that received a connect and have not completed the handshake: they are not connections yet.
    size_t HalfOpenConnections() const;
    // Datagrams the kernel refused to send, over this server's run (each one peer's; logged once per
    // interval with the count).
    uint64_t FailedSends() const { return sendFailures_.Total(); }

private:
    std::string startError_;
    struct Slot {
        std::unique_ptr<Connection> connection;
        LocalConnection* local = nullptr;  // set for the in-process link
        bool announced = false;
        uint32_t addressHost = 0;  // the peer's IPv4 address, for the count per address
    };

    // ENet's intercept callback: every datagram, before ENet reads it.
    static int Intercept(ENetHost* host, ENetEvent* event);
    void HandleEvent(ENetEvent& event);
    void Accept(ENetPeer* peer);
    // False, with the refusal sent and counted, when the peer's address has all its connections.
    bool AddressHasRoom(ENetPeer* peer);
    bool PollBudgetSpent() const;
    // Closes the connections whose login deadline passed without a login.
    void CloseLateLogins();
    double LimitsNow() const;
    // Every event ENet has now; one service call receives many datagrams, the events they made are
    // taken without sending to every peer again for each.
    // After a long outage a peer's resends wait no longer than the connects' longestResendWait, so the
    // server finds the link again within that time, as the client does.
    void BoundResends();
    double longestResendWait_ = 0;
    void ServiceEnet();
    // Each ENet connection hands ENet what its peer has room for (EnetConnection::Pump). With a send
    // interval: whole datagrams' worth, and a rest whose first message has waited the interval (Poll,
    // and Flush after the frame's replication); or all of them (stopping, or without an interval).
    enum class Pumping { Due, All };
    void PumpConnections(Pumping which);
    void PollLocal();
    void Remove(ConnectionId id, DisconnectReason reason);
    void CollectWireTotals();
    void StopNow();
    void SizeSocketBuffers(size_t bytes);

    MessageRegistry messages_;
    ENetHost* host_ = nullptr;
    bool enetAcquired_ = false;
    double stopGraceSeconds_ = 1.0;
    double sendInterval_ = 0;
    ReceiveLimits receiveLimits_;
    size_t messagesPerPoll_ = 0;
    double loginDeadline_ = 0;
    size_t connectionsPerAddress_ = 0;
    size_t unsentCeiling_ = 0;
    const Clock* clock_ = nullptr;
    // LimitsNow at the start of the last Poll: what the connections' budgets are measured against.
    double limitsClock_ = 0;
    // In connect order, so that the deadlines are in order too.
    std::deque<std::pair<double, ConnectionId>> loginDeadlines_;
    std::unordered_map<uint32_t, size_t> connectionsOfAddress_;
    uint64_t refusedConnections_ = 0;
    TokenBucket refusalLines_;
    std::unique_ptr<ConnectGate> connectGate_;
    uint64_t refusalsNotWritten_ = 0;
    SendFailures sendFailures_;
    PollStats lastPoll_;
    size_t pollWork_ = 0;  // the last Poll's messages, and one for each event without any
    std::map<ConnectionId, Slot> connections_;
    // The remote ones of connections_, for the pumps of every frame: a walk over the map's nodes costs
    // more than the pumps of a thousand connections with nothing due.
    std::vector<EnetConnection*> enetConnections_;
    ConnectionId nextId_ = 1;
    size_t localCount_ = 0;
    uint64_t removals_ = 0;
    // SteadySeconds at the start of the last Poll or Flush: the time the connections' queued messages
    // are stamped with, and the one their waits are measured against.
    double queueClock_ = 0;
    TrafficStats pastTraffic_;
    uint64_t wireDatagramsSent_ = 0;
    uint64_t wireSent_ = 0;
    uint64_t wireReceived_ = 0;
    bool polling_ = false;
    bool stopRequested_ = false;
    bool stopping_ = false;
};

}  // namespace dm::net
