/*
 * Keeps the state both kinds of transport share: whether a connection is open, why it closed and
 * how much traffic it carried. Outgoing packets pass the open and size checks in SendPacket before
 * the derived class transmits them; incoming ones are counted, then dispatched through the
 * registry. Once closedWith_ is set, both paths stop, and nothing here clears it.
 */
#include "engine/net/connection.h"

#include "engine/core/log.h"
#include "engine/net/message_registry.h"

namespace dm::net {

const char* Describe(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::Lost:
            return "connection lost";
        case DisconnectReason::Closed:
            return "closed";
        case DisconnectReason::Malformed:
            return "malformed data";
        case DisconnectReason::ServerStopping:
            return "server stopping";
        case DisconnectReason::ConnectFailed:
            return "could not connect";
    }
    // The value may come from the peer and match no enumerator: 100 and up belong to the game, 7
    // would be unknown.
    return static_cast<uint32_t>(reason) >= kFirstGameReason ? "closed by the game" : "unknown reason";
}

TrafficStats& TrafficStats::operator+=(const TrafficStats& o) {
    messagesSent += o.messagesSent;
    messagesReceived += o.messagesReceived;
    bytesSent += o.bytesSent;
    bytesReceived += o.bytesReceived;
    return *this;
}

NetWriter& Connection::SendScratch() {
    // Everything runs on the main thread; one buffer keeps its capacity across all sends.
    static thread_local NetWriter writer(256);
    return writer;
}

bool Connection::SendPacket(std::span<const uint8_t> packet) {
    if (closedWith_) return false;
    if (packet.size() > kMaxMessageSize) {
        log::Error("net: connection {} ({}): refusing to send a message of {} bytes, over the {} byte limit", id_,
                   Address(), packet.size(), kMaxMessageSize);
        return false;
    }
    // Only packets the transport accepted are counted.
    if (!Transmit(packet)) return false;
    traffic_.messagesSent++;
    traffic_.bytesSent += packet.size();
    return true;
}

void Connection::Disconnect(DisconnectReason reason) {
    if (closedWith_) return;
    // Set before Close, so a nested Disconnect or send during it returns at once.
    closedWith_ = reason;
    Close(reason);
}

void Connection::Deliver(const MessageRegistry& registry, std::span<const uint8_t> packet) {
    traffic_.messagesReceived++;
    traffic_.bytesReceived += packet.size();
    if (closedWith_) return;
    if (ClosesConnection(registry.Dispatch(*this, packet))) Disconnect(DisconnectReason::Malformed);
}

}  // namespace dm::net
