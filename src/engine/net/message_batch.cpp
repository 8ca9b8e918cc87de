/*
 * Packs messages into one packet, each behind its length, and walks them again on arrival. Writers
 * size the memory with BatchEntrySize and then fill it through raw pointers without bounds checks,
 * so the counted and written bytes must agree. The reader checks each entry just before handing it
 * on.
 */
#include "engine/net/message_batch.h"

#include <algorithm>

#include "engine/net/net_reader.h"

namespace dm::net {

namespace {
// Seven bits go in each byte: 127 needs one byte, 300 needs two.
size_t PackedSize(uint64_t value) {
    size_t bytes = 1;
    for (; value >= 0x80; value >>= 7) ++bytes;
    return bytes;
}
}  // namespace

void AppendToBatch(std::vector<uint8_t>& batch, std::span<const uint8_t> message) {
    const size_t at = batch.size();
    // For an empty batch and a 5-byte message this adds 2 + 1 + 5 = 8 bytes.
    batch.resize(at + (at == 0 ? kMessageHeaderSize : 0) + BatchEntrySize(message.size()));
    uint8_t* out = batch.data() + at;
    if (at == 0) out = WriteBatchId(out);
    WriteBatchEntry(out, message);
}

uint8_t* WriteBatchId(uint8_t* out) {
    *out++ = static_cast<uint8_t>(kMessageBatchId & 0xff);
    *out++ = static_cast<uint8_t>(kMessageBatchId >> 8);
    return out;
}

uint8_t* WriteBatchEntry(uint8_t* out, std::span<const uint8_t> message) {
    // The length as a packed uint32 (unsigned LEB128), as NetWriter writes it.
    uint64_t size = message.size();
    // Low bits go first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
    for (; size >= 0x80; size >>= 7) *out++ = static_cast<uint8_t>(size | 0x80);
    *out++ = static_cast<uint8_t>(size);
    return std::copy(message.begin(), message.end(), out);
}

size_t BatchEntrySize(size_t size) { return PackedSize(size) + size; }

bool IsBatch(std::span<const uint8_t> packet) {
    return packet.size() >= kMessageHeaderSize && (packet[0] | packet[1] << 8) == kMessageBatchId;
}

bool ForEachInBatch(std::span<const uint8_t> batch, const std::function<bool(std::span<const uint8_t>)>& each) {
    NetReader r(batch);
    if (r.ReadFixedUInt16() != kMessageBatchId || !r.Ok()) return false;
    while (r.Remaining() > 0) {
        const uint32_t size = r.ReadUInt32();
        if (!r.Ok() || size == 0 || size > r.Remaining()) return false;
        std::span<const uint8_t> message = r.ReadRaw(size);
        if (!r.Ok() || IsBatch(message)) return false;
        // Stopping early is no error, so a bad entry further on goes unreported.
        if (!each(message)) return true;
    }
    return true;
}

}  // namespace dm::net
