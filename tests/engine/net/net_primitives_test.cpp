// Round trips of every primitive kind, their exact bytes (the documented wire form), and malformed input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"
#include "engine/net/utf8.h"

namespace dm::net {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes every value into one buffer and reads them back in order, so a value that is read with the
// wrong length also breaks the ones after it.
template <typename T, typename Write, typename Read, typename Same>
void ExpectRoundTrip(const std::vector<T>& values, Write write, Read read, Same same) {
    // One writer and one reader serve the whole list, so the position carries over from value to
    // value.
    NetWriter w;
    // A vector of bool hands out values instead of references; const T& binds to those as well.
    for (const T& v : values) write(w, v);
    NetReader r(w.Bytes());
    for (size_t i = 0; i < values.size(); ++i) {
        T back = read(r);
        // EXPECT keeps the loop going after a mismatch. The lowest index reported is the one to
        // look at, as later ones may only be shifted.
        EXPECT_TRUE(same(back, values[i])) << "value #" << i;
    }
    // Needed besides the comparisons: after an error the reads return defaults, and a 0 or an
    // empty value in the list would still match.
    EXPECT_TRUE(r.Ok()) << r.ErrorText();
    // Catches a last value that was read with too few bytes, which no following value would
    // reveal.
    EXPECT_TRUE(r.AtEnd()) << r.Remaining() << " bytes left";
}

template <typename T, typename Write, typename Read>
void ExpectRoundTrip(const std::vector<T>& values, Write write, Read read) {
    // For types whose == is exact enough. Floating-point lists that hold NaN or -0.0 need the
    // overload with their own comparison.
    ExpectRoundTrip(values, write, read, [](const T& a, const T& b) { return a == b; });
}

// Floats compare by bit pattern: NaN payloads and the sign of zero must survive.
template <typename F>
bool SameBits(F a, F b) {
    using U = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
    // With == a NaN would differ from itself, and -0.0f (0x80000000) would pass for 0.0f
    // (0x00000000). The integer type must have the size of F, or bit_cast does not compile.
    return std::bit_cast<U>(a) == std::bit_cast<U>(b);
}

TEST(NetPrimitivesRoundTrip, PackedIntegersAtTheirLimits) {
    // Signed values are packed as 0, -1, 1, -2 to 0, 1, 2, 3, seven bits to a byte. So 63 and -64
    // become 126 and 127 and fit one byte, while 64 and -65 become 128 and 129 and need two.
    ExpectRoundTrip<int32_t>(
        {0, 1, -1, 63, -64, 64, -65, 1000, -1000, std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max()},
        [](NetWriter& w, int32_t v) { w.WriteInt32(v); }, [](NetReader& r) { return r.ReadInt32(); });
    // Values beyond 32 bits show a shift or a cast done in the narrower type. The int32 minimum is
    // here because it packs to 4294967295, the last value that fits 32 bits.
    ExpectRoundTrip<int64_t>(
        {0, 1, -1, int64_t{1} << 40, -(int64_t{1} << 40), std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()},
        [](NetWriter& w, int64_t v) { w.WriteInt64(v); }, [](NetReader& r) { return r.ReadInt64(); });
    // 127 to 128 and 16383 to 16384 are the steps from one byte to two and from two to three.
    ExpectRoundTrip<uint32_t>(
        {0, 1, 127, 128, 16383, 16384, std::numeric_limits<uint32_t>::max()},
        [](NetWriter& w, uint32_t v) { w.WriteUInt32(v); }, [](NetReader& r) { return r.ReadUInt32(); });
    // Nine bytes carry 63 bits, so bit 63 is the first that needs a tenth byte.
    ExpectRoundTrip<uint64_t>(
        {0, 1, 127, 128, uint64_t{1} << 63, std::numeric_limits<uint64_t>::max()},
        [](NetWriter& w, uint64_t v) { w.WriteUInt64(v); }, [](NetReader& r) { return r.ReadUInt64(); });
}

TEST(NetPrimitivesRoundTrip, FloatsKeepEveryBitPattern) {
    using FL = std::numeric_limits<float>;
    using DL = std::numeric_limits<double>;
    // 0x7FA00001 is a signaling NaN with a payload. Doing arithmetic on it or converting it to
    // double and back could turn it into a quiet NaN, so the bits have to be moved as they are.
    ExpectRoundTrip<float>(
        {0.0f, -0.0f, 1.5f, -3.25e7f, FL::min(), FL::denorm_min(), FL::max(), FL::lowest(), FL::infinity(),
         -FL::infinity(), FL::quiet_NaN(), std::bit_cast<float>(0x7FA00001u)},
        [](NetWriter& w, float v) { w.WriteFloat(v); }, [](NetReader& r) { return r.ReadFloat(); }, SameBits<float>);
    // The last value is the double counterpart: a negative signaling NaN whose payload is 1.
    ExpectRoundTrip<double>(
        {0.0, -0.0, 1234.5678, DL::min(), DL::denorm_min(), DL::max(), DL::lowest(), DL::infinity(), -DL::infinity(),
         DL::quiet_NaN(), std::bit_cast<double>(0xFFF0000000000001ull)},
        [](NetWriter& w, double v) { w.WriteDouble(v); }, [](NetReader& r) { return r.ReadDouble(); },
        SameBits<double>);
}

TEST(NetPrimitivesRoundTrip, BoolsBytesAndFixedIntegers) {
    ExpectRoundTrip<bool>(
        {true, false, true}, [](NetWriter& w, bool v) { w.WriteBool(v); }, [](NetReader& r) { return r.ReadBool(); });
    // 0x80 and 0xFF would take two bytes as packed integers; a raw byte stays at one.
    ExpectRoundTrip<uint8_t>(
        {0, 1, 0x7F, 0x80, 0xFF}, [](NetWriter& w, uint8_t v) { w.WriteByte(v); },
        [](NetReader& r) { return r.ReadByte(); });
    // A round trip cannot show the byte order, since writer and reader could both swap. The table
    // of encodings below pins it.
    ExpectRoundTrip<uint16_t>(
        {0, 0x0102, 0xFFFF}, [](NetWriter& w, uint16_t v) { w.WriteFixedUInt16(v); },
        [](NetReader& r) { return r.ReadFixedUInt16(); });
    ExpectRoundTrip<int32_t>(
        {0, 7, -1, std::numeric_limits<int32_t>::min()}, [](NetWriter& w, int32_t v) { w.WriteFixedInt32(v); },
        [](NetReader& r) { return r.ReadFixedInt32(); });
}

TEST(NetPrimitivesRoundTrip, StringsKeepNoneApartFromEmpty) {
    // The lambdas keep the optional, so none and "" compare as different. "a\0b" is given its
    // length of 3, because a plain literal would end at the zero byte. The closing none checks
    // that the 300 characters before it were consumed exactly.
    ExpectRoundTrip<std::optional<std::string>>(
        {std::nullopt, std::string(), "a", "Grünwald", "日本語", "\xF0\x9F\x98\x80 smile", std::string("a\0b", 3),
         std::string(300, 'x'), std::nullopt},
        [](NetWriter& w, const std::optional<std::string>& v) { w.WriteOptionalString(v); },
        [](NetReader& r) { return r.ReadOptionalString(); });
}

TEST(NetPrimitivesRoundTrip, ByteArraysAndArraysKeepNoneApartFromEmpty) {
    using OptBytes = std::optional<std::vector<uint8_t>>;
    // 200 bytes have a packed count of 400, so this also covers a count of two bytes.
    ExpectRoundTrip<OptBytes>(
        {std::nullopt, Bytes{}, Bytes{0, 0xFF, 7}, Bytes(200, 0xAA)},
        [](NetWriter& w, const OptBytes& v) { w.WriteOptionalBytes(v); },
        [](NetReader& r) { return r.ReadOptionalBytes(); });
    using OptInts = std::optional<std::vector<int32_t>>;
    ExpectRoundTrip<OptInts>(
        {std::nullopt, std::vector<int32_t>{}, std::vector<int32_t>{0, -1, 5, INT32_MIN, INT32_MAX}},
        [](NetWriter& w, const OptInts& v) { w.WriteInt32Array(v); }, [](NetReader& r) { return r.ReadInt32Array(); });
    using OptStrings = std::optional<std::vector<std::string>>;
    // The empty string comes first inside the array, so an element of no bytes must not end the
    // array or shift the next one.
    ExpectRoundTrip<OptStrings>(
        {std::nullopt, std::vector<std::string>{}, std::vector<std::string>{"", "Éowyn", "b"}},
        [](NetWriter& w, const OptStrings& v) { w.WriteStringArray(v); },
        [](NetReader& r) { return r.ReadStringArray(); });
}

TEST(NetPrimitivesRoundTrip, ArraysOfRecordsThroughElementFunctions) {
    struct Buff {
        int32_t hash;
        double end;
        // Lets the optional vectors be compared with ==; plain double comparison is enough, as no
        // record holds a NaN.
        bool operator==(const Buff&) const = default;
    };
    using OptBuffs = std::optional<std::vector<Buff>>;
    auto writeBuff = [](NetWriter& w, const Buff& b) {
        w.WriteInt32(b.hash);
        w.WriteDouble(b.end);
    };
    // Braces evaluate from left to right, so the hash is read before the end. As arguments of an
    // ordinary function call the two reads could run in either order.
    auto readBuff = [](NetReader& r) { return Buff{r.ReadInt32(), r.ReadDouble()}; };
    ExpectRoundTrip<OptBuffs>(
        {std::nullopt, std::vector<Buff>{}, std::vector<Buff>{{-5, 1.5}, {7, 1e9}}},
        [&](NetWriter& w, const OptBuffs& v) { w.WriteOptionalArray(v, writeBuff); },
        [&](NetReader& r) { return r.ReadOptionalArray(readBuff, 9); });
}

TEST(NetPrimitivesRoundTrip, VectorsAndRotations) {
    ExpectRoundTrip<Vector2>(
        {{0, 0}, {-1.5f, 2e6f}}, [](NetWriter& w, Vector2 v) { w.WriteVector2(v); },
        [](NetReader& r) { return r.ReadVector2(); });
    ExpectRoundTrip<Vector3>(
        {{0, 0, 0}, {1, -2, 3.75f}, {-1e-30f, 1e30f, 0.1f}}, [](NetWriter& w, Vector3 v) { w.WriteVector3(v); },
        [](NetReader& r) { return r.ReadVector3(); });
    // Compared with exact ==, so the rotation must come back without being normalized or rounded.
    ExpectRoundTrip<Quaternion>(
        {Quaternion::Identity(), Quaternion::Euler(10, 270, -45)},
        [](NetWriter& w, Quaternion q) { w.WriteQuaternion(q); }, [](NetReader& r) { return r.ReadQuaternion(); });
    // 4000000000 is above INT32_MAX, so an id that went through a signed 32-bit type would not
    // survive in the same form.
    ExpectRoundTrip<NetId>(
        {0, 1, 4000000000u}, [](NetWriter& w, NetId id) { w.WriteNetId(id); },
        [](NetReader& r) { return r.ReadNetId(); });
}

// The byte-exact forms that docs/protocol.md shows as examples: another client relies on these.
struct EncodingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*write)(NetWriter&);
    Bytes bytes;
};

// Packed integers put the low seven bits first and set 0x80 on every byte but the last: 300 is 2 *
// 128 + 44, so 44 + 0x80 = 0xAC, then 0x02. Signed values are folded first, which is why int32 150
// has the same bytes as uint32 300. Counts are signed too: a length n is written as 2n, and none
// is a count of -1, the byte 0x01. String lengths count bytes, so the one character e-acute gives
// 0x04.
const EncodingCase kEncodings[] = {
    {"uint32 0", [](NetWriter& w) { w.WriteUInt32(0); }, {0x00}},
    {"uint32 127", [](NetWriter& w) { w.WriteUInt32(127); }, {0x7F}},
    {"uint32 128", [](NetWriter& w) { w.WriteUInt32(128); }, {0x80, 0x01}},
    {"uint32 300", [](NetWriter& w) { w.WriteUInt32(300); }, {0xAC, 0x02}},
    {"uint32 max", [](NetWriter& w) { w.WriteUInt32(UINT32_MAX); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    {"uint64 max",
     [](NetWriter& w) { w.WriteUInt64(UINT64_MAX); },
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    {"int32 0", [](NetWriter& w) { w.WriteInt32(0); }, {0x00}},
    {"int32 -1", [](NetWriter& w) { w.WriteInt32(-1); }, {0x01}},
    {"int32 1", [](NetWriter& w) { w.WriteInt32(1); }, {0x02}},
    {"int32 -64", [](NetWriter& w) { w.WriteInt32(-64); }, {0x7F}},
    {"int32 64", [](NetWriter& w) { w.WriteInt32(64); }, {0x80, 0x01}},
    {"int32 150", [](NetWriter& w) { w.WriteInt32(150); }, {0xAC, 0x02}},
    {"int32 max", [](NetWriter& w) { w.WriteInt32(INT32_MAX); }, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
    {"int32 min", [](NetWriter& w) { w.WriteInt32(INT32_MIN); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    {"int64 min",
     [](NetWriter& w) { w.WriteInt64(INT64_MIN); },
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    {"float 1", [](NetWriter& w) { w.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
    {"float -2.5", [](NetWriter& w) { w.WriteFloat(-2.5f); }, {0x00, 0x00, 0x20, 0xC0}},
    {"double 1", [](NetWriter& w) { w.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    {"bool false", [](NetWriter& w) { w.WriteBool(false); }, {0x00}},
    {"bool true", [](NetWriter& w) { w.WriteBool(true); }, {0x01}},
    {"byte", [](NetWriter& w) { w.WriteByte(0xAB); }, {0xAB}},
    {"fixed uint16", [](NetWriter& w) { w.WriteFixedUInt16(0x0102); }, {0x02, 0x01}},
    {"fixed int32 -2", [](NetWriter& w) { w.WriteFixedInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
    {"string none", [](NetWriter& w) { w.WriteOptionalString(std::nullopt); }, {0x01}},
    {"string empty", [](NetWriter& w) { w.WriteString(""); }, {0x00}},
    {"string hi", [](NetWriter& w) { w.WriteString("hi"); }, {0x04, 'h', 'i'}},
    {"string e-acute", [](NetWriter& w) { w.WriteString("\xC3\xA9"); }, {0x04, 0xC3, 0xA9}},
    {"bytes none", [](NetWriter& w) { w.WriteOptionalBytes(std::nullopt); }, {0x01}},
    {"bytes 3",
     [](NetWriter& w) {
         // The count 3 packs to 0x06, and the contents follow unpacked.
         w.WriteBytes(Bytes{1, 2, 3});
     },
     {0x06, 1, 2, 3}},
    {"int32 array none", [](NetWriter& w) { w.WriteInt32Array(std::nullopt); }, {0x01}},
    {"int32 array empty", [](NetWriter& w) { w.WriteInt32Array(std::vector<int32_t>{}); }, {0x00}},
    {"int32 array 1,-1",
     [](NetWriter& w) {
         // Unlike raw bytes, the elements are packed one by one: the count 2 gives 0x04, 1 gives
         // 0x02 and -1 gives 0x01.
         w.WriteInt32Array(std::vector<int32_t>{1, -1});
     },
     {0x04, 0x02, 0x01}},
    {"string array Bo,empty",
     [](NetWriter& w) {
         // Each string brings its own count, so the empty one is the single byte 0x00.
         w.WriteStringArray(std::vector<std::string>{"Bo", ""});
     },
     {0x04, 0x04, 'B', 'o', 0x00}},
    {"record -3,300,true",
     [](NetWriter& w) {
         // Fields follow each other with no tags or padding, so both sides must agree on their
         // order. -3 folds to 5, while the id is unsigned and is packed without folding.
         w.WriteInt32(-3);
         w.WriteNetId(300);
         w.WriteBool(true);
     },
     {0x05, 0xAC, 0x02, 0x01}},
    {"vector3 1,2,-1",
     [](NetWriter& w) {
         // Three floats of four bytes each, low byte first: 1.0f is 0x3F800000 and is written 00
         // 00 80 3F.
         w.WriteVector3({1, 2, -1});
     },
     {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xBF}},
    {"net id 300", [](NetWriter& w) { w.WriteNetId(300); }, {0xAC, 0x02}},
};

TEST(NetPrimitivesEncoding, MatchesTheDocumentedBytes) {
    for (const auto& c : kEncodings) {
        // A new writer for each row, as the whole buffer is compared.
        NetWriter w;
        c.write(w);
        EXPECT_EQ(w.Buffer(), c.bytes) << c.name;
    }
}

// Reads of malformed input: which error, and where it is reported.
struct MalformedCase {
    const char* name;
    Bytes bytes;
    void (*read)(NetReader&);
    ReadError error;
    // Where the failing value starts, not where reading stopped. A vector fails at its component,
    // so the missing z is at 8 and not at 0; a refusal through Fail is placed at the current
    // position.
    size_t offset;
};

// Five packed bytes hold 35 bits, so the fifth may carry only four: 0x10 there is bit 32 and
// overflows. In the same way 0x02 in a tenth byte is bit 64. A final 0x00 after a continuation
// adds nothing and is overlong, which leaves one valid form per number. Counts are checked against
// the bytes left before elements are read: three int32 values in two bytes give CountTooLarge, not
// Truncated.
const MalformedCase kMalformed[] = {
    {"int32 from nothing", {}, [](NetReader& r) { r.ReadInt32(); }, ReadError::Truncated, 0},
    {"int32 cut after a continuation",
     {0x01, 0x80},
     [](NetReader& r) { r.ReadInt32(), r.ReadInt32(); },
     ReadError::Truncated,
     1},
    {"uint32 past 32 bits",
     {0xFF, 0xFF, 0xFF, 0xFF, 0x10},
     [](NetReader& r) { r.ReadUInt32(); },
     ReadError::Overflow,
     0},
    {"uint32 sixth byte",
     {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
     [](NetReader& r) { r.ReadUInt32(); },
     ReadError::Overflow,
     0},
    {"uint64 past 64 bits",
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02},
     [](NetReader& r) { r.ReadUInt64(); },
     ReadError::Overflow,
     0},
    {"int32 overlong zero", {0x80, 0x00}, [](NetReader& r) { r.ReadInt32(); }, ReadError::Overlong, 0},
    {"int64 overlong one", {0x81, 0x80, 0x00}, [](NetReader& r) { r.ReadInt64(); }, ReadError::Overlong, 0},
    {"float of three bytes", {0x00, 0x00, 0x80}, [](NetReader& r) { r.ReadFloat(); }, ReadError::Truncated, 0},
    {"double of seven bytes", {0, 0, 0, 0, 0, 0, 0xF0}, [](NetReader& r) { r.ReadDouble(); }, ReadError::Truncated, 0},
    {"vector3 missing z",
     {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F},
     [](NetReader& r) { r.ReadVector3(); },
     ReadError::Truncated,
     8},
    {"bool 2", {0x02}, [](NetReader& r) { r.ReadBool(); }, ReadError::InvalidBool, 0},
    {"byte from nothing", {}, [](NetReader& r) { r.ReadByte(); }, ReadError::Truncated, 0},
    {"string longer than the rest",
     {0x06, 'a', 'b'},
     [](NetReader& r) { r.ReadString(); },
     ReadError::CountTooLarge,
     0},
    {"string lone continuation byte", {0x02, 0x80}, [](NetReader& r) { r.ReadString(); }, ReadError::InvalidUtf8, 0},
    {"string overlong slash", {0x04, 0xC0, 0xAF}, [](NetReader& r) { r.ReadString(); }, ReadError::InvalidUtf8, 0},
    {"string surrogate", {0x06, 0xED, 0xA0, 0x80}, [](NetReader& r) { r.ReadString(); }, ReadError::InvalidUtf8, 0},
    {"string cut inside a character",
     {0x04, 'a', 0xE2},
     [](NetReader& r) { r.ReadString(); },
     ReadError::InvalidUtf8,
     0},
    {"bytes longer than the rest", {0x08, 1, 2, 3}, [](NetReader& r) { r.ReadBytes(); }, ReadError::CountTooLarge, 0},
    {"int32 array count INT32_MAX",
     {0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0x02},
     [](NetReader& r) { r.ReadInt32Array(); },
     ReadError::CountTooLarge,
     0},
    {"string array count INT32_MAX",
     {0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x00},
     [](NetReader& r) { r.ReadStringArray(); },
     ReadError::CountTooLarge,
     0},
    {"array elements cut short",
     {0x06, 0x02, 0x04},
     [](NetReader& r) { r.ReadInt32Array(); },
     ReadError::CountTooLarge,
     0},
    // Three records of at least 9 bytes cannot fit in 10 bytes, however the elements would decode.
    {"records over the payload",
     {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     [](NetReader& r) { r.ReadOptionalArray([](NetReader& x) { return x.ReadDouble(); }, 9); },
     ReadError::CountTooLarge,
     0},
    {"refused by the message",
     {0x05},
     [](NetReader& r) {
         // 0x05 reads as -3, a valid integer, so the refusal comes from the caller. Its one byte
         // is already consumed, hence the offset 1.
         if (r.ReadInt32() < 0) r.Fail("negative level");
     },
     ReadError::Invalid,
     1},
};

TEST(NetPrimitivesMalformed, ReportsTheFirstErrorAndWhere) {
    for (const auto& c : kMalformed) {
        // Errors stay with a reader, so each row needs its own.
        NetReader r(c.bytes);
        c.read(r);
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_EQ(r.Error(), c.error) << c.name << ": " << r.ErrorText();
        EXPECT_EQ(r.ErrorOffset(), c.offset) << c.name;
    }
}

TEST(NetPrimitivesMalformed, ErrorIsStickyAndReadsReturnDefaults) {
    NetWriter w;
    w.WriteInt32(5);
    // The 5 before it takes one byte, which puts this one at offset 1.
    w.WriteByte(0x07);  // read below as a bool: invalid
    // All that follows is well formed, so a reader that went on after the error would return 9
    // here instead of the default.
    w.WriteInt32(9);
    w.WriteString("after");
    w.WriteDouble(2.5);
    w.WriteVector3({1, 2, 3});
    w.WriteInt32Array(std::vector<int32_t>{1});
    NetReader r(w.Bytes());
    EXPECT_EQ(r.ReadInt32(), 5);
    EXPECT_FALSE(r.ReadBool());
    // Without the error the checks below would have no meaning, so the test ends here if it is
    // missing.
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_EQ(r.ReadOptionalString(), std::nullopt);
    EXPECT_EQ(r.ReadDouble(), 0.0);
    EXPECT_EQ(r.ReadVector3(), Vector3());
    EXPECT_EQ(r.ReadInt32Array(), std::nullopt);
    // Raw reads obey the error too, although bytes are left in the buffer.
    EXPECT_TRUE(r.ReadRaw(1).empty());
    // The first error wins: this must change neither the kind, the offset nor the text.
    r.Fail("a later refusal");
    EXPECT_EQ(r.Error(), ReadError::InvalidBool);
    EXPECT_EQ(r.ErrorOffset(), 1u);
    EXPECT_STREQ(r.ErrorText(), "bool other than 0 or 1");
}

TEST(NetPrimitivesMalformed, FailKeepsTheMessagesOwnReason) {
    Bytes one{0x02};
    NetReader r(one);
    // 0x02 is a valid 1, so Fail meets a reader without an error and its text is kept.
    r.ReadInt32();
    r.Fail("index out of range");
    EXPECT_STREQ(r.ErrorText(), "index out of range");
}

TEST(NetPrimitivesCounts, AnyNegativeCountIsNoneNotAnError) {
    // -1 is what we write; -2 and INT32_MIN can come from another writer and still mean none.
    for (Bytes bytes : {Bytes{0x01}, Bytes{0x03}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}) {
        // The bytes are packed -1, -2 and INT32_MIN. Each kind of read gets its own reader,
        // because the first read consumes the count.
        NetReader strings(bytes), arrays(bytes), raw(bytes);
        EXPECT_EQ(strings.ReadOptionalString(), std::nullopt);
        EXPECT_EQ(arrays.ReadInt32Array(), std::nullopt);
        EXPECT_EQ(raw.ReadOptionalBytes(), std::nullopt);
        EXPECT_TRUE(strings.Ok() && arrays.Ok() && raw.Ok());
        // None ends with its count: no contents are expected after it.
        EXPECT_TRUE(strings.AtEnd() && arrays.AtEnd() && raw.AtEnd());
    }
}

TEST(NetPrimitivesCounts, PlainReadsTurnNoneIntoEmpty) {
    NetWriter w;
    w.WriteOptionalString(std::nullopt);
    w.WriteOptionalBytes(std::nullopt);
    w.WriteInt32Array(std::nullopt);
    NetReader r(w.Bytes());
    // The plain reads are for callers that do not care about the difference; a caller that does
    // must use the optional ones, as it cannot be recovered afterwards.
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_TRUE(r.ReadBytes().empty());
    // Called without a least element size, unlike the record arrays above.
    EXPECT_TRUE(r.ReadArray([](NetReader& x) { return x.ReadInt32(); }).empty());
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(NetPrimitivesCounts, ACountExactlyFillingThePayloadIsAccepted) {
    // The count is 3 and three bytes are left, the least that three packed integers can take. With
    // one byte fewer the same count is refused in the table above.
    Bytes bytes{0x06, 0x02, 0x04, 0x06};
    NetReader r(bytes);
    EXPECT_EQ(r.ReadInt32Array(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(r.AtEnd());
}

TEST(NetPrimitivesUtf8, AcceptsWellFormedAndRefusesTheRest) {
    struct Case {
        std::string text;
        bool valid;
    };
    // Good and bad cases meet at the borders. E0 A0 80 is U+0800, the first character that needs
    // three bytes, while E0 9F BF would be U+07FF, which fits in two. C1 BF would be U+007F, F0 8F
    // BF BF U+FFFF, ED BF BF the surrogate U+DFFF and F4 90 80 80 U+110000.
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC2\x80", true},                    // U+0080, the first two-byte character
        {"\xE0\xA0\x80", true},                // U+0800
        {"\xEF\xBF\xBF", true},                // U+FFFF
        {"\xF0\x90\x80\x80", true},            // U+10000
        {"\xF4\x8F\xBF\xBF", true},            // U+10FFFF, the last
        {"\x80", false},                       // continuation first
        {"\xC1\xBF", false},                   // overlong two-byte
        {"\xE0\x9F\xBF", false},               // overlong three-byte
        {"\xF0\x8F\xBF\xBF", false},           // overlong four-byte
        {"\xED\xBF\xBF", false},               // surrogate
        {"\xF4\x90\x80\x80", false},           // past U+10FFFF
        {"\xF5\x80\x80\x80", false},           // never a lead byte
        {"\xE2\x82", false},                   // cut short
        {"\xC3\x28", false},                   // continuation missing
        {"ok \xE2\x82\xAC then \xFF", false},  // a bad byte after good ones
    };
    // PrintToString escapes the bytes, so a failure stays readable for text that is not valid
    // UTF-8.
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace dm::net
