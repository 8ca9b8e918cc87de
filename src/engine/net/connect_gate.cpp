/*
 * Decides whether a connect datagram may reach ENet and how long the peer it gets may stay
 * half-open. Admit spends a token of the sender's address if that limit is on, then one shared by
 * all addresses, then looks for a free peer; the first step to fail refuses the attempt. On the
 * way it writes short timeouts into the free peers, and Connected replaces them, so it must run
 * for a peer whose handshake completes.
 */
#include "engine/net/connect_gate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/net/enet_connection.h"

namespace dm::net {

namespace {

// Reads the field in network byte order: bytes 0x8F 0xFF give 0x8FFF. The caller must have checked
// that two bytes are there.
uint16_t PeerField(const ENetHost& host) {
    return static_cast<uint16_t>(host.receivedData[0] << 8 | host.receivedData[1]);
}

// 2.5 s gives 2500. The lower bound turns 0.0004 s into 1 rather than 0, which PrepareFreePeers
// takes as "no half-open limit".
enet_uint32 Milliseconds(double seconds) {
    return static_cast<enet_uint32>(std::clamp(std::lround(seconds * 1000), 1L, 3600L * 1000));
}

// The shift keeps the top ten bits of the product, 0 to 1023; the modulo keeps a smaller table in
// range.
size_t SlotOf(uint32_t address, size_t slots) {
    // Fibonacci hashing: neighbouring addresses land far apart.
    return static_cast<size_t>((address * 2654435769u) >> 22) % slots;
}

}  // namespace

bool IsConnectDatagram(const ENetHost& host) {
    const size_t size = host.receivedDataLength;
    if (size < sizeof(enet_uint16)) return false;
    const uint16_t field = PeerField(host);
    const uint16_t flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const uint16_t peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)) return false;
    size_t offset = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    if (host.checksum) offset += sizeof(enet_uint32);
    // With a sent time and a checksum the command starts at byte 8, so a datagram under 12 bytes
    // is turned down before the read below.
    if (offset + sizeof(ENetProtocolCommandHeader) > size) return false;
    return (host.receivedData[offset] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

bool ConnectGate::Admit(ENetHost& host, double now) {
    if (options_.attemptsPerAddress.Limited()) {
        const uint32_t from = host.receivedAddress.host;
        AddressSlot& slot = addresses_[SlotOf(from, addresses_.size())];
        // A full bucket holds no debt, so its slot can pass to a new address without forgiving the
        // old one anything.
        if (slot.host != from && slot.bucket.Full(options_.attemptsPerAddress, now)) slot = AddressSlot{from, {}};
        if (!slot.bucket.Take(options_.attemptsPerAddress, now)) {
            Refused(stats_.refusedAddressRate, rateLines_, "over the connect attempts one address may make", host, now);
            return false;
        }
    }
    // Taken after the address's own limit, so that one address over its limit does not use up the
    // tokens of the others.
    if (!all_.Take(options_.attempts, now)) {
        Refused(stats_.refusedRate, rateLines_, "over the connect attempts of every address together", host, now);
        return false;
    }
    if (!PrepareFreePeers(host)) {
        Refused(stats_.refusedFull, fullLines_,
                "the connection table is full (" + std::to_string(host.peerCount) + " peer(s) in use, " +
                    std::to_string(HalfOpen(host)) + " of them half-open)",
                host, now);
        return false;
    }
    return true;
}

bool ConnectGate::PrepareFreePeers(ENetHost& host) const {
    bool free = false;
    const enet_uint32 halfOpen = options_.halfOpenSeconds > 0 ? Milliseconds(options_.halfOpenSeconds) : 0;
    for (size_t i = 0; i < host.peerCount; ++i) {
        ENetPeer& peer = host.peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED) continue;
        // No early exit: ENet picks the peer itself, so each free one has to be prepared.
        free = true;
        if (halfOpen == 0 || peer.timeoutMaximum == halfOpen) continue;
        // ENet's reply goes again after the round trip time (plus four variances, 0 on a fresh peer) and
        // the peer is dropped once a reply was unanswered for the maximum: with both the half-open time,
        // the reply goes once and the peer is gone when it is due again.
        enet_peer_timeout(&peer, 1, halfOpen, halfOpen);
        peer.roundTripTime = halfOpen;
        peer.roundTripTimeVariance = 0;
    }
    return free;
}

void ConnectGate::Connected(ENetPeer& peer) const {
    ApplyPeerTimeouts(peer, options_.peerTimeouts);
    // Without a half-open time PrepareFreePeers left the round trip estimate alone, so there is
    // nothing to undo.
    if (options_.halfOpenSeconds <= 0) return;
    // The handshake's acknowledgement is the first measurement; until ENet has more, start from its usual
    // estimate rather than the half-open wait.
    peer.roundTripTime = std::min<enet_uint32>(peer.roundTripTime, ENET_PEER_DEFAULT_ROUND_TRIP_TIME);
}

size_t ConnectGate::HalfOpen(const ENetHost& host) {
    size_t count = 0;
    for (size_t i = 0; i < host.peerCount; ++i)
        if (host.peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
            host.peers[i].state == ENET_PEER_STATE_CONNECTION_SUCCEEDED)
            ++count;
    return count;
}

void ConnectGate::Refused(uint64_t& counter, Lines& lines, const std::string& why, const ENetHost& host, double now) {
    ++counter;
    // With an interval of 10 s, refusals at 0, 3, 7 and 10 s write a line at 0 and one at 10 that
    // mentions 2 more.
    if (now - lines.last < options_.logInterval) {
        ++lines.notWritten;
        return;
    }
    log::Warning("net: refused a connect attempt from {}: {}{}", FormatAddress(host.receivedAddress), why,
                 lines.notWritten > 0 ? " (" + std::to_string(lines.notWritten) + " more refused since the last line)"
                                      : std::string());
    lines.last = now;
    lines.notWritten = 0;
}

}  // namespace dm::net
