/*
 * Appends each value to the end of buffer_ and never patches earlier bytes, so the order of calls
 * is the layout a reader must follow. Integers other than the fixed-width ones end in the 7-bit
 * packing of WriteUInt64, signed ones after a zig-zag step. Strings and counted arrays put a
 * length from WriteCount first, then their contents.
 */
#include "engine/net/net_writer.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace dm::net {

namespace {
// The right shift gives all ones for a negative v and zero otherwise, so the sign lands in bit 0:
// 0, -1, 1, -2 become 0, 1, 2, 3.
uint32_t ZigZag32(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
uint64_t ZigZag64(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
}  // namespace

void NetWriter::WriteUInt64(uint64_t value) {
    // Enough for any value: 64 bits at 7 per byte round up to 10 bytes.
    uint8_t bytes[10];
    size_t n = 0;
    while (value >= 0x80) {
        // The cast keeps the low 8 bits, and the OR makes the top one the continuation flag: 300
        // goes out as 0xAC 0x02.
        bytes[n++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    bytes[n++] = static_cast<uint8_t>(value);
    buffer_.insert(buffer_.end(), bytes, bytes + n);
}

void NetWriter::WriteInt32(int32_t value) { WriteUInt64(ZigZag32(value)); }
void NetWriter::WriteInt64(int64_t value) { WriteUInt64(ZigZag64(value)); }

void NetWriter::WriteFloat(float value) {
    uint32_t bits = std::bit_cast<uint32_t>(value);
    // Shifting the bits instead of copying memory puts the low byte first on any host.
    uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                        static_cast<uint8_t>(bits >> 24)};
    buffer_.insert(buffer_.end(), bytes, bytes + 4);
}

void NetWriter::WriteDouble(double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    buffer_.insert(buffer_.end(), bytes, bytes + 8);
}

void NetWriter::WriteFixedUInt16(uint16_t value) {
    buffer_.push_back(static_cast<uint8_t>(value));
    buffer_.push_back(static_cast<uint8_t>(value >> 8));
}

void NetWriter::WriteFixedInt32(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) buffer_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// Throws before a byte is written: the cast below could turn a huge size negative, and 4294967295
// would become the -1 that means none.
void NetWriter::WriteCount(size_t count) {
    // No message can come near this; a count that does not fit is a bug in the caller.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("NetWriter: array too long for a packed int32 count");
    WriteInt32(static_cast<int32_t>(count));
}

void NetWriter::WriteString(std::string_view text) {
    WriteCount(text.size());
    buffer_.insert(buffer_.end(), text.begin(), text.end());
}

void NetWriter::WriteOptionalString(const std::optional<std::string>& text) {
    // None is the single byte 0x01 (the zig-zag of -1), an empty string the single byte 0x00.
    if (text)
        WriteString(*text);
    else
        WriteInt32(-1);
}

void NetWriter::WriteBytes(std::span<const uint8_t> bytes) {
    WriteCount(bytes.size());
    WriteRaw(bytes);
}

void NetWriter::WriteOptionalBytes(const std::optional<std::vector<uint8_t>>& bytes) {
    if (bytes)
        WriteBytes(*bytes);
    else
        WriteInt32(-1);
}

void NetWriter::WriteRaw(std::span<const uint8_t> bytes) { buffer_.insert(buffer_.end(), bytes.begin(), bytes.end()); }

void NetWriter::WriteVector2(Vector2 v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
}

void NetWriter::WriteVector3(Vector3 v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void NetWriter::WriteQuaternion(Quaternion q) {
    WriteFloat(q.x);
    WriteFloat(q.y);
    WriteFloat(q.z);
    WriteFloat(q.w);
}

void NetWriter::WriteInt32Array(const std::optional<std::vector<int32_t>>& values) {
    WriteOptionalArray(values, [](NetWriter& w, int32_t v) { w.WriteInt32(v); });
}

void NetWriter::WriteStringArray(const std::optional<std::vector<std::string>>& texts) {
    WriteOptionalArray(texts, [](NetWriter& w, const std::string& s) { w.WriteString(s); });
}

}  // namespace dm::net
