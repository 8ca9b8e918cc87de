#pragma once
// Internal to the transport: ENet's global state and a Connection over one ENet peer. Nothing outside
// engine/net includes ENet.
#include <enet/enet.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// Seconds of the steady clock: the time base of the connections' send waits.
double SteadySeconds();

// The connection of the peer whose datagram ENet has just received (host.receivedData, as an intercept
// callback sees it), when ENet will read it as that connected peer's: the checks ENet makes itself.
class EnetConnection;
EnetConnection* SenderOfReceivedDatagram(const ENetHost& host);
// The received datagram carries a command that ENet acknowledges, in the send of the same service call.
bool AsksForAcknowledgement(const ENetHost& host);

// Sending: messages wait in the connection and are handed to ENet only as far as the peer's reliable
// window has room for them now (Pump). ENet walks every command it holds for a peer whenever it sends, so a
// client that reads slower than the server writes would otherwise make each send cost as much as its
// whole backlog; here the backlog waits in a queue that costs nothing until its turn. Messages that
// wait together go as one batch (engine/net/message_batch.h). The order stays:
// the queue goes out first in first out, and a close waits until the queue is out.
// Receiving: Receive takes a packet as ENet delivered it, a message or a batch of them.
class EnetConnection final : public Connection {
public:
    // `queueClock` (SteadySeconds, kept by the owner) stamps each queued message and tells Packets::Due
    // the time; none: 0. `sendInterval`: how long a message may wait (Packets::Due). `unsentCeiling`:
    // bytes that may wait here; a message that would go past it closes the connection (NotReading), as
    // a peer that lets that much pile up is not reading. 0: no ceiling.
    EnetConnection(ConnectionId id, ENetPeer* peer, const double* queueClock = nullptr, double sendInterval = 0,
                   size_t unsentCeiling = 0);
    ~EnetConnection() override;
    std::string Address() const override { return address_; }
    ENetPeer* Peer() const { return peer_; }
    // ENet has let the peer go (disconnect event or reset): forget it, and what still waited for it.
    void Detach(DisconnectReason reason);

    // Hands the waiting messages to ENet while the peer has room; then a close that waited for them.
    // Call it before every ENet service or flush of the host. Messages go in batches (one ENet packet
    // each) of whole datagrams' worth, which ENet cuts into full datagrams. Which go:
    //   All     every one;
    //   Due     whole datagrams' worth; less than that, which would go part empty, only once its first
    //           message has waited the send interval: each message goes by its own time at the latest;
    //   Riding  first a datagram's worth or less, as it rides in a datagram that goes anyway (ENet's
    //           acknowledgement), then as Due.
    // A close waiting behind the queue makes it All.
    enum class Packets { All, Due, Riding };
    void Pump(Packets which = Packets::All);
    // With sends that may wait `interval` seconds: the oldest waiting message has waited that long, or a
    // close waits behind them. `now` in SteadySeconds.
    bool Due(double now, double interval) const;
    // A datagram's worth or a close waits: waiting longer would save no datagram.
    bool CannotWait() const;
    // Messages queued here that ENet does not have yet.
    size_t WaitingMessages() const { return waitingSizes_.size(); }
    size_t WaitingBytes() const { return waitingData_.size() - waitingHead_; }
    // A close waits for the queue to go out.
    bool Closing() const { return closeAfterWaiting_.has_value(); }

    // A packet from the peer: every message in it is delivered in order; a malformed batch closes the
    // connection (Malformed) after the messages before the bad entry.
    void Receive(const MessageRegistry& registry, std::span<const uint8_t> packet);

protected:
    bool Transmit(std::span<const uint8_t> packet) override;
    void Close(DisconnectReason reason) override;

private:
    void DropWaiting();
    // Closes at once, dropping what waits: the disconnect goes to ENet ahead of it.
    void Abandon(DisconnectReason reason);
    // What the next ENet packet takes from the front of the queue: a batch of the messages that fit in
    // `limit` bytes, or the first message alone; how many, and the packet's size. The queue is not empty.
    struct NextPacket {
        size_t messages;
        size_t bytes;
    };
    NextPacket PlanPacket(size_t limit) const;
    // How large the next packet of a pump may be (0: it waits), with `room` bytes left in the window.
    size_t BatchLimit(Packets which, bool first, double now, size_t room) const;
    // That packet, taken off the queue.
    ENetPacket* TakePacket(const NextPacket& next);
    // What ENet sends without cutting it into fragments, with room for its headers and acknowledgements.
    size_t DatagramLimit() const;
    // What each datagram of a packet that ENet cuts into fragments carries of it.
    size_t FragmentSize() const;
    // A close that waited for the queue goes to ENet once the queue is out.
    void FinishClose();

    ENetPeer* peer_;
    std::string address_;
    // The waiting messages back to back from waitingHead_ on, and their sizes in order.
    std::vector<uint8_t> waitingData_;
    size_t waitingHead_ = 0;
    std::deque<uint32_t> waitingSizes_;
    std::deque<double> waitingSince_;  // when each was queued, by queueClock_
    const double* queueClock_;
    double sendInterval_;
    size_t unsentCeiling_;
    std::optional<DisconnectReason> closeAfterWaiting_;
};

}  // namespace dm::net
