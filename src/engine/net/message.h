#pragma once
// A message is a plain struct with a stable 16-bit id, a name for log lines and a symmetric Write/Read.
// On the wire it is one packet: the id as two little-endian bytes, then the fields as Write puts them.
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"

namespace dm::net {

using MessageId = uint16_t;
// Never a message: a zero id is what a zeroed buffer would carry.
constexpr MessageId kNoMessage = 0;
// Ids below this belong to the networking layer itself (time sync, and later spawning and replication);
// the game's messages take ids from here up.
constexpr MessageId kFirstGameMessageId = 0x0100;

constexpr size_t kMessageHeaderSize = 2;
// The largest packet, id included, that either side sends or accepts. Big enough for a full character
// list or an initial object state; small enough that a hostile peer cannot make us buffer much.
constexpr size_t kMaxMessageSize = 64 * 1024;

template <typename M>
concept NetMessage = requires(const M& constMessage, M& message, NetWriter& writer, NetReader& reader) {
    { M::kId } -> std::convertible_to<MessageId>;
    { M::kName } -> std::convertible_to<const char*>;
    constMessage.Write(writer);
    message.Read(reader);
};

template <NetMessage M>
void EncodeMessage(const M& message, NetWriter& writer) {
    writer.WriteFixedUInt16(M::kId);
    message.Write(writer);
}

}  // namespace dm::net
