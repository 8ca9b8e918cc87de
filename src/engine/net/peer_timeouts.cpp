#include "engine/net/peer_timeouts.h"

#include <enet/enet.h>

#include <algorithm>
#include <cmath>

namespace dm::net {

namespace {
enet_uint32 Milliseconds(double seconds) {
    return static_cast<enet_uint32>(std::clamp(std::lround(seconds * 1000), 1L, 3600L * 1000));
}
}  // namespace

void ApplyPeerTimeouts(ENetPeer& peer, const PeerTimeouts& timeouts) {
    const enet_uint32 minimum = Milliseconds(timeouts.minimumSeconds);
    enet_peer_timeout(&peer, std::max<enet_uint32>(timeouts.limit, 1), minimum,
                      std::max(minimum, Milliseconds(timeouts.maximumSeconds)));
}

void BoundResendWaits(ENetPeer& peer, double seconds) {
    if (seconds <= 0) return;
    const enet_uint32 bound = Milliseconds(seconds);
    for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands);
         it != enet_list_end(&peer.sentReliableCommands); it = enet_list_next(it)) {
        auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
        // ENet gives up on the peer when a wait reaches its limit (timeoutLimit times the first wait):
        // with the waits bounded below it, only the maximum time ends the connection.
        command->roundTripTimeout = std::min(command->roundTripTimeout, bound);
        command->roundTripTimeoutLimit = std::max(command->roundTripTimeoutLimit, bound + 1);
    }
}

}  // namespace dm::net
