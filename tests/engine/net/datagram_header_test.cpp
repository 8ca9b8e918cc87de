// What the server reads of a datagram before ENet does: whether ENet will acknowledge it, and whose it
// is. The bytes come from anyone on the network.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/net/enet_connection.h"

namespace dm::net {
namespace {

// A host as the intercept callback sees it, with the datagram just received.
struct ReceivedDatagram {
    // make_unique zeroes the whole host, so fields a test does not set read as zero. It lives on
    // the heap because ENetHost holds its packet buffers inline and is large.
    std::unique_ptr<ENetHost> host = std::make_unique<ENetHost>();
    std::vector<uint8_t> bytes;
    explicit ReceivedDatagram(std::vector<uint8_t> datagram) : bytes(std::move(datagram)) {
        // The host only points into bytes, so it is usable no longer than this object lives. The
        // unique_ptr member rules out copies, whose host would otherwise need its own pointer.
        host->receivedData = bytes.data();
        host->receivedDataLength = bytes.size();
    }
};

// A command's first byte: its number and its flags.
constexpr uint8_t Command(unsigned number, unsigned flags) { return static_cast<uint8_t>(number | flags); }
// An acknowledgement does not itself ask for one, so its flags are empty. The reliable message and
// the ping below carry the acknowledge flag, which is what the first test is about.
constexpr uint8_t kAck = Command(ENET_PROTOCOL_COMMAND_ACKNOWLEDGE, 0);
constexpr uint8_t kReliable = Command(ENET_PROTOCOL_COMMAND_SEND_RELIABLE, ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
constexpr uint8_t kPing = Command(ENET_PROTOCOL_COMMAND_PING, ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
constexpr uint8_t kUnsequenced = Command(ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED, ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED);
// Peer 5 with the sent-time flag: a 4-byte header.
const std::vector<uint8_t> kTimedHeader = {0x80, 0x05, 0x12, 0x34};
// A whole acknowledgement is 8 bytes: command, channel and sequence number, then the acknowledged
// sequence number and its sent time. A reader has to step over exactly that many to find the next
// command.
const std::vector<uint8_t> kAckCommand = {kAck, 0, 0, 1, 0, 1, 0, 2};

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(DatagramHeader, TellsWhetherENetWillAcknowledgeTheDatagram) {
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        bool asks;
    };
    // A first byte of 0x80 announces the sent time and a 4-byte header; 0x00 means a 2-byte one.
    // In the third case the reliable command sits at offset 4 + 8 + 8 = 20, behind two
    // acknowledgements. The compressed case holds a reliable command byte too, yet expects false,
    // because what follows such a header cannot be read as plain commands. Input that is too short
    // also expects false.
    const std::vector<Case> cases = {
        {"a reliable message", Join({kTimedHeader, {kReliable, 0, 0, 7, 0, 1, 0x2A}}), true},
        {"a ping", Join({kTimedHeader, {kPing, 0xFF, 0, 8}}), true},
        {"acknowledgements and then a message", Join({kTimedHeader, kAckCommand, kAckCommand, {kReliable, 0, 0, 9}}),
         true},
        {"acknowledgements alone", Join({{0x00, 0x05}, kAckCommand, kAckCommand}), false},
        {"an unsequenced message", Join({{0x00, 0x05}, {kUnsequenced, 0, 0, 0}}), false},
        {"a compressed datagram", Join({{0x40, 0x05}, {kReliable, 0, 0, 1}}), false},
        {"a header and nothing", {0x80, 0x05, 0x12, 0x34}, false},
        {"one byte", {0x80}, false},
        {"nothing", {}, false},
        {"an acknowledgement cut short", Join({{0x00, 0x05}, {kAck, 0, 0, 1, 0}}), false},
    };
    for (const Case& c : cases) {
        ReceivedDatagram received(c.datagram);
        EXPECT_EQ(AsksForAcknowledgement(*received.host), c.asks) << c.what;
    }
}

// The two header bytes hold flags, session and peer number together. 0x90 0x05 is the sent-time
// flag, session 1 and peer 5; 0xA0 0x05 is the same peer with session 2. 0x8F 0xFF has all twelve
// peer bits set, the number ENet uses before a peer has been given one.
TEST(DatagramHeader, NamesOnlyAConnectedPeerAtItsOwnAddress) {
    // All eight start zeroed, which for ENet is the disconnected state. Peer 4 stays that way for
    // the case of a peer not connected, and number 9 lies past the end.
    std::vector<ENetPeer> peers(8);
    ENetPeer& peer = peers[5];
    peer.state = ENET_PEER_STATE_CONNECTED;
    peer.address = {0x0100007F, 40000};
    peer.outgoingPeerID = 2;
    peer.incomingSessionID = 1;
    auto* owner = reinterpret_cast<EnetConnection*>(&peer);  // only compared, never used
    peer.data = owner;

    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        ENetAddress from;
        EnetConnection* sender;
    };
    // The matching address. The cases for another port and another host each change one half of
    // it, so both halves must be compared.
    const ENetAddress home = peer.address;
    const std::vector<Case> cases = {
        {"the peer, session 1", {0x90, 0x05}, home, owner},
        {"another session", {0xA0, 0x05}, home, nullptr},
        {"another port", {0x90, 0x05}, {home.host, 40001}, nullptr},
        {"another host", {0x90, 0x05}, {0x0200007F, home.port}, nullptr},
        {"a peer not connected", {0x90, 0x04}, home, nullptr},
        {"a peer beyond the host's", {0x90, 0x09}, home, nullptr},
        {"a connect", {0x8F, 0xFF}, home, nullptr},
        {"one byte", {0x90}, home, nullptr},
    };
    for (const Case& c : cases) {
        ReceivedDatagram received(c.header);
        // The host borrows the array, which outlives each case's host. The count is what makes
        // peer 9 out of range.
        received.host->peers = peers.data();
        received.host->peerCount = peers.size();
        received.host->receivedAddress = c.from;
        EXPECT_EQ(SenderOfReceivedDatagram(*received.host), c.sender) << c.what;
    }
}

}  // namespace
}  // namespace dm::net
