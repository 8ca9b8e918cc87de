#pragma once
// Decodes what NetWriter encodes. Every read is bounds-checked; the first failure sets a sticky error, after
// which every read fails and returns its default (0, false, empty, none). So a message's Read can read all
// of its fields and the caller checks Ok() once at the end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/net/net_writer.h"

namespace dm::net {

enum class ReadError : uint8_t {
    None,
    Truncated,      // the payload ended inside a value
    Overlong,       // a packed integer longer than its shortest form
    Overflow,       // a packed integer beyond the range of its kind
    InvalidBool,    // a bool byte other than 0 or 1
    InvalidUtf8,    // string bytes that are not UTF-8
    CountTooLarge,  // a count the rest of the payload cannot hold
    Invalid,        // a value the message itself refused (see Fail)
};
const char* Describe(ReadError error);

class NetReader {
public:
    explicit NetReader(std::span<const uint8_t> bytes) : data_(bytes) {}

    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool();
    uint8_t ReadByte();
    uint16_t ReadFixedUInt16();
    int32_t ReadFixedInt32();

    std::optional<std::string> ReadOptionalString();
    // For fields where the game makes no difference between none and empty: none reads as "".
    std::string ReadString() { return ReadOptionalString().value_or(std::string()); }
    std::optional<std::vector<uint8_t>> ReadOptionalBytes();
    std::vector<uint8_t> ReadBytes() { return ReadOptionalBytes().value_or(std::vector<uint8_t>()); }
    // A view of the next `count` bytes (valid while the underlying buffer lives); empty on failure.
    std::span<const uint8_t> ReadRaw(size_t count);

    Vector2 ReadVector2();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();
    NetId ReadNetId() { return ReadUInt32(); }

    // An array count: none for any negative count, as the writer's -1 and as any other negative value
    // an older or foreign writer might send. A count that the remaining bytes cannot hold at
    // `minElementSize` bytes per element fails before anyone allocates for it.
    std::optional<size_t> ReadCount(size_t minElementSize = 1);

    // Reads an array through `readOne(reader)`; none stays none. Every element kind takes at least one byte,
    // which is what bounds the count; pass a larger `minElementSize` for records to bound it tighter.
    template <typename F>
    auto ReadOptionalArray(F&& readOne, size_t minElementSize = 1)
        -> std::optional<std::vector<std::decay_t<std::invoke_result_t<F&, NetReader&>>>> {
        using T = std::decay_t<std::invoke_result_t<F&, NetReader&>>;
        std::optional<size_t> count = ReadCount(minElementSize);
        if (!count) return std::nullopt;
        std::vector<T> items;
        items.reserve(*count);
        for (size_t i = 0; i < *count && ok(); ++i) items.push_back(readOne(*this));
        if (!ok()) return std::nullopt;
        return items;
    }
    template <typename F>
    auto ReadArray(F&& readOne, size_t minElementSize = 1) {
        auto items = ReadOptionalArray(readOne, minElementSize);
        return items ? std::move(*items) : typename decltype(items)::value_type();
    }
    std::optional<std::vector<int32_t>> ReadInt32Array();
    std::optional<std::vector<std::string>> ReadStringArray();

    // Marks the payload malformed from outside, for a value the message refuses (an index out of range,
    // a wrong fixed length). `why` must outlive the reader: pass a string literal.
    void Fail(const char* why);
    bool Ok() const { return error_ == ReadError::None; }
    ReadError Error() const { return error_; }
    // What went wrong, for the one log line of a dropped message.
    const char* ErrorText() const { return detail_ ? detail_ : Describe(error_); }
    // Where the first failure happened, in bytes from the start.
    size_t ErrorOffset() const { return errorOffset_; }

    size_t Position() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ == data_.size(); }

private:
    bool ok() const { return error_ == ReadError::None; }
    void SetError(ReadError error);
    uint64_t ReadPacked(int maxBytes, uint8_t lastByteMax);
    uint64_t ReadFixed(int bytes);

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    ReadError error_ = ReadError::None;
    const char* detail_ = nullptr;
    size_t errorOffset_ = 0;
};

}  // namespace dm::net
