/*
 * Joins two connections through one shared Link, with no thread or socket between them. Sending
 * copies the packet into the other end's inbox, where it stays until that end calls
 * DeliverArrived. Closing records a reason for the closer alone; the other end adopts it in
 * CheckEnded, and only after its inbox has been drained.
 */
#include "engine/net/local_connection.h"

#include <deque>
#include <vector>

namespace dm::net {

// Shared by both ends, so either may be destroyed first.
struct LocalConnection::Link {
    std::deque<std::vector<uint8_t>> inbox[2];  // inbox[s]: packets waiting for end s
    // Indexed by the end that closed; the first reason recorded stays.
    std::optional<DisconnectReason> closedBy[2];
};

LocalConnection::Pair LocalConnection::CreatePair(ConnectionId firstId, ConnectionId secondId) {
    auto link = std::make_shared<Link>();
    return {std::unique_ptr<LocalConnection>(new LocalConnection(firstId, link, 0)),
            std::unique_ptr<LocalConnection>(new LocalConnection(secondId, link, 1))};
}

LocalConnection::LocalConnection(ConnectionId id, std::shared_ptr<Link> link, int side)
    : Connection(id), link_(std::move(link)), side_(side) {}

LocalConnection::~LocalConnection() {
    if (!link_->closedBy[side_]) link_->closedBy[side_] = DisconnectReason::Closed;
}

bool LocalConnection::Transmit(std::span<const uint8_t> packet) {
    if (link_->closedBy[1 - side_]) return false;
    link_->inbox[1 - side_].emplace_back(packet.begin(), packet.end());
    return true;
}

void LocalConnection::Close(DisconnectReason reason) {
    if (!link_->closedBy[side_]) link_->closedBy[side_] = reason;
}

void LocalConnection::DeliverArrived(const MessageRegistry& registry) {
    std::deque<std::vector<uint8_t>> arrived;
    // The swap empties the inbox first, so a packet pushed by a handler cannot invalidate the
    // loop's iterators.
    arrived.swap(link_->inbox[side_]);
    for (const auto& packet : arrived) Deliver(registry, packet);
}

std::optional<DisconnectReason> LocalConnection::CheckEnded() {
    if (auto own = ClosedWith()) return own;
    // Packets sent before the close still count: with one left in the inbox, the link has not
    // ended for this end yet.
    if (link_->closedBy[1 - side_] && link_->inbox[side_].empty()) {
        MarkClosed(*link_->closedBy[1 - side_]);
        return ClosedWith();
    }
    return std::nullopt;
}

}  // namespace dm::net
