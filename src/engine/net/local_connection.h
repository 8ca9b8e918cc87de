#pragma once
// The in-process link of a host: its local client talks to its own server through a pair of these, with
// the same encoding and the same handlers as over ENet but no socket. What one end sends reaches the other
// in order on that end's next poll.
#include <memory>
#include <optional>
#include <utility>

#include "engine/net/connection.h"

namespace dm::net {

class LocalConnection final : public Connection {
public:
    using Pair = std::pair<std::unique_ptr<LocalConnection>, std::unique_ptr<LocalConnection>>;
    static Pair CreatePair(ConnectionId firstId, ConnectionId secondId);
    // Closes the link if it is still open: the other end sees DisconnectReason::Closed.
    ~LocalConnection() override;

    std::string Address() const override { return "local"; }

    // Delivers to `registry` what the other end sent before this call, in order. Messages sent while
    // delivering (a handler answering through the other end) wait for the next call.
    void DeliverArrived(const MessageRegistry& registry);
    // Set once the link has ended and nothing sent before the end is left to deliver: this end's own
    // reason when it closed first, otherwise the other end's (and this end counts as closed from then on).
    std::optional<DisconnectReason> CheckEnded();

protected:
    bool Transmit(std::span<const uint8_t> packet) override;
    void Close(DisconnectReason reason) override;

private:
    struct Link;
    LocalConnection(ConnectionId id, std::shared_ptr<Link> link, int side);

    std::shared_ptr<Link> link_;
    int side_;
};

}  // namespace dm::net
