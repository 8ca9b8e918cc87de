/*
 * Decodes a payload front to back by moving pos_ over a borrowed byte view. Packed integers go
 * through ReadPacked and fixed-width values through ReadFixed; strings, byte blocks and arrays
 * start with a count from ReadCount, which is checked against the bytes left. A failing read
 * records its error through SetError and leaves pos_ at the start of the value it refused, after
 * which the other reads return defaults without moving.
 */
#include "engine/net/net_reader.h"

#include <bit>
#include <cstring>
#include <limits>

#include "engine/net/utf8.h"

namespace dm::net {

const char* Describe(ReadError error) {
    switch (error) {
        case ReadError::None:
            return "no error";
        case ReadError::Truncated:
            return "truncated";
        case ReadError::Overlong:
            return "overlong packed integer";
        case ReadError::Overflow:
            return "packed integer out of range";
        case ReadError::InvalidBool:
            return "bool other than 0 or 1";
        case ReadError::InvalidUtf8:
            return "string is not UTF-8";
        case ReadError::CountTooLarge:
            return "count larger than the payload";
        case ReadError::Invalid:
            return "invalid value";
    }
    return "unknown error";
}

void NetReader::SetError(ReadError error) {
    if (!ok()) return;  // the first failure is the one worth reporting
    error_ = error;
    // Callers that have already advanced put pos_ back first, so the offset names the start of the
    // bad value and not the byte where decoding stopped.
    errorOffset_ = pos_;
}

void NetReader::Fail(const char* why) {
    // Without this check a late Fail would put its text on an earlier, unrelated error.
    if (!ok()) return;
    SetError(ReadError::Invalid);
    detail_ = why;
}

// Unsigned LEB128. The last byte of the widest form may only carry the bits that are left of the kind
// (`lastByteMax`), and a final zero byte after the first would be a longer form of a shorter value:
// both are refused so that every value has exactly one encoding.
uint64_t NetReader::ReadPacked(int maxBytes, uint8_t lastByteMax) {
    if (!ok()) return 0;
    // Shortcut for values below 128, which are a single byte. It also accepts the one valid form
    // of zero.
    if (pos_ < data_.size() && data_[pos_] < 0x80) return data_[pos_++];
    size_t start = pos_;
    uint64_t value = 0;
    for (int i = 0; i < maxBytes; ++i) {
        if (pos_ >= data_.size()) {
            pos_ = start;
            SetError(ReadError::Truncated);
            return 0;
        }
        uint8_t b = data_[pos_++];
        // The limit is below 0x80, so this also refuses a last byte that asks for another one.
        if (i == maxBytes - 1 && b > lastByteMax) {
            pos_ = start;
            SetError(ReadError::Overflow);
            return 0;
        }
        // Seven bits per byte, lowest first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            // 80 00, for example, would be zero in two bytes.
            if (b == 0 && i > 0) {
                pos_ = start;
                SetError(ReadError::Overlong);
                return 0;
            }
            return value;
        }
    }
    return value;  // unreachable: the last byte is at most lastByteMax < 0x80
}

uint64_t NetReader::ReadFixed(int bytes) {
    if (!ok()) return 0;
    if (Remaining() < static_cast<size_t>(bytes)) {
        SetError(ReadError::Truncated);
        return 0;
    }
    uint64_t value = 0;
    // Little-endian: 34 12 reads as 0x1234. The cast comes before the shift because a byte
    // promoted to int could not be shifted by up to 56 bits.
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += bytes;
    return value;
}

// Five bytes hold 35 bits: four full ones give 28, which leaves 4 for the last, hence 0x0F. For 64
// bits, nine bytes give 63 and leave 1, hence 0x01.
uint32_t NetReader::ReadUInt32() { return static_cast<uint32_t>(ReadPacked(5, 0x0F)); }
uint64_t NetReader::ReadUInt64() { return ReadPacked(10, 0x01); }

int32_t NetReader::ReadInt32() {
    uint32_t z = ReadUInt32();
    // Zigzag: 0, 1, 2, 3 stand for 0, -1, 1, -2. For z = 3, z >> 1 is 1 and the mask is all ones,
    // so the result is ~1 = -2. A failed read gives z = 0 and so 0.
    return static_cast<int32_t>((z >> 1) ^ (~(z & 1) + 1));
}

int64_t NetReader::ReadInt64() {
    uint64_t z = ReadUInt64();
    return static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
}

float NetReader::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(ReadFixed(4))); }
double NetReader::ReadDouble() { return std::bit_cast<double>(ReadFixed(8)); }
uint16_t NetReader::ReadFixedUInt16() { return static_cast<uint16_t>(ReadFixed(2)); }
int32_t NetReader::ReadFixedInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadFixed(4))); }

uint8_t NetReader::ReadByte() { return static_cast<uint8_t>(ReadFixed(1)); }

bool NetReader::ReadBool() {
    if (!ok()) return false;
    // Looks before consuming, so the error offset is the bad byte itself. An empty rest falls
    // through to ReadByte, which reports Truncated.
    if (pos_ < data_.size() && data_[pos_] > 1) {
        SetError(ReadError::InvalidBool);
        return false;
    }
    return ReadByte() == 1;
}

std::optional<size_t> NetReader::ReadCount(size_t minElementSize) {
    size_t start = pos_;
    int32_t count = ReadInt32();
    // An empty result means either a failure or a valid "none"; only Ok() tells them apart.
    if (!ok() || count < 0) return std::nullopt;
    // Dividing avoids the overflow that count * minElementSize could have. With 10 bytes left and
    // 4 per element at most 2 fit, so a count of 3 is refused.
    if (static_cast<size_t>(count) > Remaining() / (minElementSize == 0 ? 1 : minElementSize)) {
        pos_ = start;
        SetError(ReadError::CountTooLarge);
        return std::nullopt;
    }
    return static_cast<size_t>(count);
}

std::span<const uint8_t> NetReader::ReadRaw(size_t count) {
    if (!ok()) return {};
    // Compared with what remains, because pos_ + count could wrap for a huge count.
    if (Remaining() < count) {
        SetError(ReadError::Truncated);
        return {};
    }
    auto view = data_.subspan(pos_, count);
    pos_ += count;
    return view;
}

std::optional<std::string> NetReader::ReadOptionalString() {
    size_t start = pos_;
    std::optional<size_t> length = ReadCount();
    if (!length) return std::nullopt;
    // ReadCount has already made sure that this many bytes remain, so the view stays inside the
    // payload.
    std::string_view text(reinterpret_cast<const char*>(data_.data() + pos_), *length);
    if (!IsValidUtf8(text)) {
        // Back to the length prefix, so the error offset covers the whole string.
        pos_ = start;
        SetError(ReadError::InvalidUtf8);
        return std::nullopt;
    }
    pos_ += *length;
    return std::string(text);
}

std::optional<std::vector<uint8_t>> NetReader::ReadOptionalBytes() {
    std::optional<size_t> length = ReadCount();
    // A negative count gives none, while a count of 0 gives an empty vector.
    if (!length) return std::nullopt;
    auto view = ReadRaw(*length);
    if (!ok()) return std::nullopt;
    return std::vector<uint8_t>(view.begin(), view.end());
}

Vector2 NetReader::ReadVector2() {
    float x = ReadFloat();
    float y = ReadFloat();
    // If a later component fails, the ones already read are dropped, so no half-filled vector
    // comes out.
    return ok() ? Vector2{x, y} : Vector2{};
}

Vector3 NetReader::ReadVector3() {
    float x = ReadFloat();
    float y = ReadFloat();
    float z = ReadFloat();
    return ok() ? Vector3{x, y, z} : Vector3{};
}

Quaternion NetReader::ReadQuaternion() {
    float x = ReadFloat();
    float y = ReadFloat();
    float z = ReadFloat();
    float w = ReadFloat();
    return ok() ? Quaternion{x, y, z, w} : Quaternion{};
}

std::optional<std::vector<int32_t>> NetReader::ReadInt32Array() {
    return ReadOptionalArray([](NetReader& r) { return r.ReadInt32(); });
}

std::optional<std::vector<std::string>> NetReader::ReadStringArray() {
    // A none element becomes "" through ReadString, while a none array stays none.
    return ReadOptionalArray([](NetReader& r) { return r.ReadString(); });
}

}  // namespace dm::net
