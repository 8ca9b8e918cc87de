#pragma once
// How long a connection outlasts silence from its peer. ENet's own defaults give up after about five
// seconds without an acknowledgement, less than a phone's tunnel, lift or change of cell lasts; these
// settings keep a connection through an outage of about twenty seconds on both ends, client and server.
#include <cstdint>

typedef struct _ENetPeer ENetPeer;

namespace dm::net {

struct PeerTimeouts {
    // The peer is given up once its oldest unacknowledged command has waited `maximumSeconds`, or
    // `minimumSeconds` after its resends grew to `limit` times the first wait (ENet's rule).
    double minimumSeconds = 25;
    double maximumSeconds = 30;
    uint32_t limit = 32;  // ENet's default
    // A resend waits for its acknowledgement at most this long before it goes again (ENet doubles the
    // wait at every resend): once the link is back, the next resend finds it within this time. Client
    // and server both bound theirs; 0: ENet's doubling without a bound.
    double longestResendWait = 1.0;
};

// Sets `peer`'s timeouts to `timeouts`.
void ApplyPeerTimeouts(ENetPeer& peer, const PeerTimeouts& timeouts);
// Bounds the waits of the commands `peer` has sent and not had acknowledged to `seconds`. Call it after
// every service of the peer's host.
void BoundResendWaits(ENetPeer& peer, double seconds);

}  // namespace dm::net
