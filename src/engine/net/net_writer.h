#pragma once
// Encodes the primitive kinds of the wire format into a growing byte buffer. docs/protocol.md gives every
// encoding byte by byte; NetReader is the exact inverse.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace dm::net {

// Net id of a networked object as it travels; 0 is none.
using NetId = uint32_t;

class NetWriter {
public:
    NetWriter() = default;
    explicit NetWriter(size_t reserve) { buffer_.reserve(reserve); }

    // Packed integers: 7 bits per byte, low bits first, high bit set on every byte but the last.
    void WriteUInt32(uint32_t value) { WriteUInt64(value); }
    void WriteUInt64(uint64_t value);
    // Signed integers are zig-zag mapped first so that small magnitudes of either sign stay short.
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);

    // IEEE 754, little-endian, fixed width; NaN payloads and signed zeros travel unchanged.
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteByte(uint8_t value) { buffer_.push_back(value); }

    // Fixed-width little-endian integers, for headers and for payloads another format fixes.
    void WriteFixedUInt16(uint16_t value);
    void WriteFixedInt32(int32_t value);

    // Text as UTF-8 bytes after a packed int32 byte count; the count is -1 for none, so none and empty
    // differ. The caller hands in UTF-8: the reader refuses anything else.
    void WriteString(std::string_view text);
    void WriteOptionalString(const std::optional<std::string>& text);

    // Byte arrays: packed int32 count, -1 for none, then the bytes.
    void WriteBytes(std::span<const uint8_t> bytes);
    void WriteOptionalBytes(const std::optional<std::vector<uint8_t>>& bytes);
    // Bytes without a count, for a layout that knows its own length (the message header and payload).
    void WriteRaw(std::span<const uint8_t> bytes);

    void WriteVector2(Vector2 v);
    void WriteVector3(Vector3 v);
    void WriteQuaternion(Quaternion q);  // x, y, z, w
    void WriteNetId(NetId id) { WriteUInt32(id); }

    // Arrays: packed int32 count, -1 for none, then each element through `writeOne(writer, element)`.
    template <typename T, typename F>
    void WriteArray(std::span<const T> items, F&& writeOne) {
        WriteCount(items.size());
        for (const T& item : items) writeOne(*this, item);
    }
    template <typename T, typename F>
    void WriteArray(const std::vector<T>& items, F&& writeOne) {
        WriteArray(std::span<const T>(items), writeOne);
    }
    template <typename T, typename F>
    void WriteOptionalArray(const std::optional<std::vector<T>>& items, F&& writeOne) {
        if (!items) {
            WriteInt32(-1);
            return;
        }
        WriteArray(std::span<const T>(*items), writeOne);
    }
    void WriteInt32Array(const std::optional<std::vector<int32_t>>& values);
    void WriteStringArray(const std::optional<std::vector<std::string>>& texts);

    const std::vector<uint8_t>& Buffer() const { return buffer_; }
    std::span<const uint8_t> Bytes() const { return buffer_; }
    size_t Size() const { return buffer_.size(); }
    // Empties the buffer and keeps its capacity, so one writer serves many messages.
    void Clear() { buffer_.clear(); }
    std::vector<uint8_t> Take() { return std::move(buffer_); }

private:
    void WriteCount(size_t count);

    std::vector<uint8_t> buffer_;
};

}  // namespace dm::net
