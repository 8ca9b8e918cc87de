#include "engine/net/message_batch.h"

#include "engine/net/net_reader.h"

namespace dm::net {

namespace {
size_t PackedSize(uint64_t value) {
    size_t bytes = 1;
    for (; value >= 0x80; value >>= 7) ++bytes;
    return bytes;
}
}  // namespace

void AppendToBatch(std::vector<uint8_t>& batch, std::span<const uint8_t> message) {
    if (batch.empty()) {
        batch.push_back(static_cast<uint8_t>(kMessageBatchId & 0xff));
        batch.push_back(static_cast<uint8_t>(kMessageBatchId >> 8));
    }
    // The length as a packed uint32 (unsigned LEB128), as NetWriter writes it.
    uint64_t size = message.size();
    for (; size >= 0x80; size >>= 7) batch.push_back(static_cast<uint8_t>(size | 0x80));
    batch.push_back(static_cast<uint8_t>(size));
    batch.insert(batch.end(), message.begin(), message.end());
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
        if (!each(message)) return true;
    }
    return true;
}

}  // namespace dm::net
