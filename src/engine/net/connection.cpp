/*
 * Holds the part of a connection that does not depend on the transport: traffic counts, the
 * closing reason and the guard's limits. Outgoing packets pass SendPacket to the transport's
 * Transmit, incoming ones pass Deliver to the registry's handlers. Both directions check
 * closedWith_, which is set once and never cleared, so the first reason to close ends the traffic
 * both ways.
 */
#include "engine/net/connection.h"

#include <utility>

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
        case DisconnectReason::OverBudget:
            return "sent more than the server takes";
        case DisconnectReason::LoginTimeout:
            return "did not log in in time";
        case DisconnectReason::TooManyConnections:
            return "too many connections from one address";
        case DisconnectReason::NotReading:
            return "did not read what it was sent";
    }
    // Reached by values without a case: 100 and up belong to the game, while 50, say, is unknown.
    // The number can come from the peer, so it need not be a listed one.
    return static_cast<uint32_t>(reason) >= kFirstGameReason ? "closed by the game" : "unknown reason";
}

TrafficStats& TrafficStats::operator+=(const TrafficStats& o) {
    messagesSent += o.messagesSent;
    messagesReceived += o.messagesReceived;
    bytesSent += o.bytesSent;
    bytesReceived += o.bytesReceived;
    return *this;
}

// The next Send on this thread overwrites the buffer, so a Transmit that needs the bytes after it
// returns has to copy them.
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
    // Counted only once the transport took the packet, so refused sends do not show in the
    // traffic.
    if (!Transmit(packet)) return false;
    traffic_.messagesSent++;
    traffic_.bytesSent += packet.size();
    return true;
}

void Connection::Disconnect(DisconnectReason reason) {
    if (closedWith_) return;
    // Set before Close, so that a Disconnect or SendPacket made from within Close returns at once.
    closedWith_ = reason;
    Close(reason);
}

void Connection::Deliver(const MessageRegistry& registry, std::span<const uint8_t> packet) {
    traffic_.messagesReceived++;
    traffic_.bytesReceived += packet.size();
    if (closedWith_) return;
    // A handler may already have disconnected during Dispatch; its reason then stands and this
    // call does nothing.
    if (ClosesConnection(registry.Dispatch(*this, packet))) Disconnect(DisconnectReason::Malformed);
}

void Connection::SetGuard(std::unique_ptr<ConnectionGuard> guard) { guard_ = std::move(guard); }

// Without a guard everything is taken. False means the caller must not handle the message, whether
// it was dropped or the connection closed.
bool Connection::Admit(uint32_t key, const char* name, const Budget& budget) {
    if (!guard_) return true;
    switch (guard_->Admit(key, name, budget)) {
        case ConnectionGuard::Verdict::Take:
            return true;
        case ConnectionGuard::Verdict::Drop:
            return false;
        case ConnectionGuard::Verdict::Close:
            break;
    }
    // Further messages may get the Close verdict after the connection has closed; this check keeps
    // the warning to one line.
    if (IsOpen()) {
        log::Warning("net: connection {} ({}) keeps sending more than its budget: closing after dropping {} "
                     "message(s) ({})",
                     id_, Address(), guard_->Dropped(), guard_->DropSummary());
        Disconnect(DisconnectReason::OverBudget);
    }
    return false;
}

bool Connection::MayWarn() {
    if (!guard_) return true;
    size_t heldBack = 0;
    const bool may = guard_->MayWarn(&heldBack);
    // Written whatever the verdict, and before returning, so the count stands ahead of the warning
    // the caller is about to write.
    if (heldBack > 0)
        log::Warning("net: connection {} ({}): {} more warning(s) about it were not written", id_, Address(),
                     heldBack);
    return may;
}

// Covers warnings held back after the last MayWarn that reported a count, which would otherwise go
// unmentioned when the connection ends.
void Connection::ReportHeldBackWarnings() {
    if (!guard_) return;
    if (const size_t heldBack = guard_->TakeHeldBack(); heldBack > 0)
        log::Warning("net: connection {} ({}): {} more warning(s) about it were not written", id_, Address(),
                     heldBack);
}

}  // namespace dm::net
