#include "engine/net/enet_connection.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/net/message_batch.h"

namespace dm::net {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {
int enetUsers = 0;

// A batch is at most this many datagrams' worth: ENet walks a packet's fragments at every send until all
// are acknowledged.
constexpr size_t kMaxBatchDatagrams = 16;

// The bytes ENet may have in flight to the peer now: its reliable window as throttled, at least one
// datagram (ENet's own rule when it decides what to put on the wire).
size_t SendWindow(const ENetPeer& peer) {
    const size_t window = static_cast<size_t>(peer.packetThrottle) * peer.windowSize / ENET_PEER_PACKET_THROTTLE_SCALE;
    return std::max<size_t>(window, peer.mtu);
}

// The first 16 bits of every datagram: the peer's id with the header's flags and the session.
uint16_t DatagramPeerField(const ENetHost& host) {
    return static_cast<uint16_t>(host.receivedData[0] << 8 | host.receivedData[1]);
}
}  // namespace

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

EnetConnection* SenderOfReceivedDatagram(const ENetHost& host) {
    if (host.receivedDataLength < sizeof(enet_uint16)) return nullptr;
    const uint16_t field = DatagramPeerField(host);
    const size_t peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    const unsigned session = (field & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT;
    if (peerId >= host.peerCount) return nullptr;  // a connect, or nobody
    const ENetPeer& peer = host.peers[peerId];
    if (peer.state != ENET_PEER_STATE_CONNECTED || peer.address.host != host.receivedAddress.host ||
        peer.address.port != host.receivedAddress.port)
        return nullptr;
    if (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID && session != peer.incomingSessionID) return nullptr;
    return static_cast<EnetConnection*>(peer.data);
}

bool AsksForAcknowledgement(const ENetHost& host) {
    const size_t size = host.receivedDataLength;
    if (size < sizeof(enet_uint16)) return false;
    const uint16_t flags = DatagramPeerField(host) & ENET_PROTOCOL_HEADER_FLAG_MASK;
    if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;  // not ours: we never compress
    size_t offset = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    if (host.checksum) offset += sizeof(enet_uint32);
    // Acknowledgements come first and have no payload; the first command after them tells.
    while (offset + sizeof(ENetProtocolCommandHeader) <= size) {
        const uint8_t command = host.receivedData[offset];
        if (command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE) return true;
        if ((command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_ACKNOWLEDGE) return false;
        offset += sizeof(ENetProtocolAcknowledge);
    }
    return false;
}

EnetConnection::EnetConnection(ConnectionId id, ENetPeer* peer, const double* queueClock, double sendInterval,
                               size_t unsentCeiling)
    : Connection(id),
      peer_(peer),
      address_(FormatAddress(peer->address)),
      queueClock_(queueClock),
      sendInterval_(sendInterval),
      unsentCeiling_(unsentCeiling) {}

EnetConnection::~EnetConnection() = default;

void EnetConnection::Detach(DisconnectReason reason) {
    if (peer_) peer_->data = nullptr;
    peer_ = nullptr;
    DropWaiting();
    closeAfterWaiting_.reset();
    MarkClosed(reason);
}

void EnetConnection::DropWaiting() {
    waitingData_.clear();
    waitingHead_ = 0;
    waitingSizes_.clear();
    waitingSince_.clear();
}

void EnetConnection::Abandon(DisconnectReason reason) {
    MarkClosed(reason);
    DropWaiting();
    closeAfterWaiting_.reset();
    // Not "later": what ENet holds for the peer goes too, and the disconnect is sent at once.
    if (peer_) enet_peer_disconnect(peer_, static_cast<enet_uint32>(reason));
}

bool EnetConnection::Transmit(std::span<const uint8_t> packet) {
    if (!peer_) return false;
    if (unsentCeiling_ > 0 && WaitingBytes() + packet.size() > unsentCeiling_) {
        log::Warning("net: connection {} ({}): {} bytes wait unsent for it, the most one client may have is {}: "
                     "it is not reading; closing",
                     Id(), Address(), WaitingBytes(), unsentCeiling_);
        Abandon(DisconnectReason::NotReading);
        return false;
    }
    waitingData_.insert(waitingData_.end(), packet.begin(), packet.end());
    waitingSizes_.push_back(static_cast<uint32_t>(packet.size()));
    waitingSince_.push_back(queueClock_ ? *queueClock_ : 0.0);
    return true;
}

ENetPacket* EnetConnection::TakePacket(const NextPacket& next) {
    const uint8_t* front = waitingData_.data() + waitingHead_;
    const size_t count = next.messages;
    ENetPacket* p;
    size_t taken = 0;
    if (count == 1) {
        taken = waitingSizes_.front();
        p = enet_packet_create(front, taken, ENET_PACKET_FLAG_RELIABLE);
    } else {
        // The batch is written straight into the packet, whose size the plan has counted already.
        p = enet_packet_create(nullptr, next.bytes, ENET_PACKET_FLAG_RELIABLE);
        uint8_t* out = p ? WriteBatchId(p->data) : nullptr;
        for (size_t i = 0; i < count; ++i) {
            if (out) out = WriteBatchEntry(out, {front + taken, waitingSizes_[i]});
            taken += waitingSizes_[i];
        }
    }
    waitingSizes_.erase(waitingSizes_.begin(), waitingSizes_.begin() + static_cast<std::ptrdiff_t>(count));
    waitingSince_.erase(waitingSince_.begin(), waitingSince_.begin() + static_cast<std::ptrdiff_t>(count));
    waitingHead_ += taken;
    if (waitingSizes_.empty()) {
        waitingData_.clear();
        waitingHead_ = 0;
    } else if (waitingHead_ > waitingData_.size() / 2) {
        // Sent bytes are dropped from the front once they are the larger part, so each byte moves once.
        waitingData_.erase(waitingData_.begin(), waitingData_.begin() + static_cast<std::ptrdiff_t>(waitingHead_));
        waitingHead_ = 0;
    }
    return p;
}

void EnetConnection::Pump(Packets which) {
    if (!peer_) return;
    if (closeAfterWaiting_) which = Packets::All;
    const double now = queueClock_ ? *queueClock_ : 0.0;
    // Most connections have nothing due most of the time: that costs no planning.
    if (which == Packets::Due && !Due(now, sendInterval_) && !CannotWait()) return;
    // Anything ENet could not put on the wire yet (a window that filled, a resend) goes first, and then
    // only what ENet can put on the wire now: whatever it holds beyond that it walks through at every send
    // of every service call, and a window throttled down by a slow client is small.
    if (waitingSizes_.empty() || !enet_list_empty(&peer_->outgoingCommands)) return FinishClose();
    const size_t window = SendWindow(*peer_);
    size_t handed = peer_->reliableDataInTransit;
    for (bool first = true; !waitingSizes_.empty(); first = false) {
        const size_t room = handed < window ? window - handed : 0;
        const size_t limit = BatchLimit(which, first, now, room);
        if (limit == 0) break;
        const NextPacket next = PlanPacket(limit);
        // A message larger than the window goes once nothing else is in flight: the window is no limit on
        // a message's size.
        if (handed > 0 && next.bytes > room) break;
        ENetPacket* p = TakePacket(next);
        if (!p || enet_peer_send(peer_, kChannel, p) < 0) {
            // Out of memory, or the peer is going (its disconnect event follows): nothing after this
            // would arrive in order.
            if (p) enet_packet_destroy(p);
            DropWaiting();
            break;
        }
        handed += p->dataLength;
    }
    FinishClose();
}

size_t EnetConnection::BatchLimit(Packets which, bool first, double now, size_t room) const {
    const size_t fragment = FragmentSize();
    // ENet cuts a larger packet into datagrams of `fragment` bytes each: a batch of whole datagrams'
    // worth fills every one of them but the last, which lacks less than a message.
    const size_t most = std::min({kMaxBatchDatagrams * fragment, kMaxMessageSize, std::max(room, fragment)});
    if (which == Packets::All) return most;
    // The first packet of a ride shares the acknowledgement's datagram, which a fragment would not fit.
    if (which == Packets::Riding && first) return DatagramLimit();
    const size_t whole = std::min(most, WaitingBytes() / fragment * fragment);
    if (whole > 0) return whole;
    // Less than a datagram: it goes part empty, so only once its first message has waited long enough.
    return Due(now, sendInterval_) ? DatagramLimit() : 0;
}

bool EnetConnection::CannotWait() const { return peer_ && (WaitingBytes() >= FragmentSize() || closeAfterWaiting_); }

bool EnetConnection::Due(double now, double interval) const {
    return peer_ && !waitingSince_.empty() && (closeAfterWaiting_ || now - waitingSince_.front() >= interval);
}

void EnetConnection::FinishClose() {
    if (waitingSizes_.empty() && closeAfterWaiting_) {
        enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(*closeAfterWaiting_));
        closeAfterWaiting_.reset();
    }
}

EnetConnection::NextPacket EnetConnection::PlanPacket(size_t limit) const {
    NextPacket next{0, kMessageHeaderSize};
    for (auto it = waitingSizes_.begin(); it != waitingSizes_.end(); ++it, ++next.messages) {
        if (next.bytes + BatchEntrySize(*it) > limit) break;
        next.bytes += BatchEntrySize(*it);
    }
    if (next.messages <= 1) next = {1, waitingSizes_.front()};
    return next;
}

size_t EnetConnection::DatagramLimit() const { return peer_->mtu > 128 ? peer_->mtu - 64 : 64; }

size_t EnetConnection::FragmentSize() const {
    // ENet's own rule (enet_peer_send): what a datagram holds besides its header and the fragment's.
    const size_t headers = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendFragment) +
                           (peer_->host->checksum ? sizeof(enet_uint32) : 0);
    return peer_->mtu > headers + 64 ? peer_->mtu - headers : 64;
}

void EnetConnection::Receive(const MessageRegistry& registry, std::span<const uint8_t> packet) {
    if (!IsBatch(packet)) return Deliver(registry, packet);
    // The size limit holds for a batch as for a message: it bounds what one packet makes us read.
    if (packet.size() > kMaxMessageSize && IsOpen()) {
        log::Warning("net: connection {} ({}): a message batch of {} bytes is over the {} byte limit; closing", Id(),
                     Address(), packet.size(), kMaxMessageSize);
        return Disconnect(DisconnectReason::Malformed);
    }
    const bool ok = ForEachInBatch(packet, [&](std::span<const uint8_t> message) {
        Deliver(registry, message);
        return IsOpen();
    });
    if (!ok && IsOpen()) {
        log::Warning("net: connection {} ({}): a malformed message batch of {} bytes; closing", Id(), Address(),
                     packet.size());
        Disconnect(DisconnectReason::Malformed);
    }
}

void EnetConnection::Close(DisconnectReason reason) {
    // "Later": what was queued before (an error message explaining the close) still goes out first, from
    // this queue and then from ENet's.
    if (!peer_) return;
    closeAfterWaiting_ = reason;
    Pump();
}

}  // namespace dm::net
