// libFuzzer target over the wire format: arbitrary bytes as a packet through message dispatch, and as a
// script of primitive reads. Beyond "no crash, no sanitizer report" it checks that whatever decodes
// re-encodes to bytes that decode to the same thing, and that a failed reader stays failed.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/local_connection.h"
#include "engine/net/message_registry.h"
#include "engine/net/time_sync.h"

namespace {

using namespace dm::net;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_net_reader: %s\n", what);
        std::abort();
    }
}

// Records shaped like the game's, with every kind of field and nesting the replication uses.
struct ItemSlotMsg {
    static constexpr MessageId kId = kFirstGameMessageId;
    static constexpr const char* kName = "ItemSlotMsg";
    int32_t hash = 0;
    NetId summoned = 0;
    int32_t summonedHealth = 0;
    int32_t summonedLevel = 0;
    int64_t summonedExperience = 0;
    int32_t amount = 0;
    std::optional<std::vector<int32_t>> upgrades;

    void Write(NetWriter& w) const {
        w.WriteInt32(hash);
        w.WriteNetId(summoned);
        w.WriteInt32(summonedHealth);
        w.WriteInt32(summonedLevel);
        w.WriteInt64(summonedExperience);
        w.WriteInt32(amount);
        w.WriteInt32Array(upgrades);
    }
    void Read(NetReader& r) {
        hash = r.ReadInt32();
        summoned = r.ReadNetId();
        summonedHealth = r.ReadInt32();
        summonedLevel = r.ReadInt32();
        summonedExperience = r.ReadInt64();
        amount = r.ReadInt32();
        upgrades = r.ReadInt32Array();
    }
};

struct GuildMsg {
    static constexpr MessageId kId = kFirstGameMessageId + 1;
    static constexpr const char* kName = "GuildMsg";
    struct Member {
        std::optional<std::string> name;
        int32_t level = 0;
        bool online = false;
        uint8_t rank = 0;
    };
    std::optional<std::string> name;
    std::optional<std::string> notice;
    std::optional<std::vector<Member>> members;
    std::optional<std::vector<std::string>> invites;

    void Write(NetWriter& w) const {
        w.WriteOptionalString(name);
        w.WriteOptionalString(notice);
        w.WriteOptionalArray(members, [](NetWriter& mw, const Member& m) {
            mw.WriteOptionalString(m.name);
            mw.WriteInt32(m.level);
            mw.WriteBool(m.online);
            mw.WriteByte(m.rank);
        });
        w.WriteStringArray(invites);
    }
    void Read(NetReader& r) {
        name = r.ReadOptionalString();
        notice = r.ReadOptionalString();
        members = r.ReadOptionalArray(
            [](NetReader& mr) {
                Member m;
                m.name = mr.ReadOptionalString();
                m.level = mr.ReadInt32();
                m.online = mr.ReadBool();
                m.rank = mr.ReadByte();
                return m;
            },
            4);
        invites = r.ReadStringArray();
    }
};

// Needs a logged-in connection, so both sides of the login gate get exercised.
struct MoveMsg {
    static constexpr MessageId kId = kFirstGameMessageId + 2;
    static constexpr const char* kName = "MoveMsg";
    dm::Vector3 position;
    dm::Quaternion rotation;
    dm::Vector2 input;
    double time = 0;
    float speed = 0;
    uint64_t mask = 0;
    uint32_t sequence = 0;
    uint16_t fixed = 0;
    int32_t fixedIndex = 0;
    std::optional<std::vector<uint8_t>> extra;

    void Write(NetWriter& w) const {
        w.WriteVector3(position);
        w.WriteQuaternion(rotation);
        w.WriteVector2(input);
        w.WriteDouble(time);
        w.WriteFloat(speed);
        w.WriteUInt64(mask);
        w.WriteUInt32(sequence);
        w.WriteFixedUInt16(fixed);
        w.WriteFixedInt32(fixedIndex);
        w.WriteOptionalBytes(extra);
    }
    void Read(NetReader& r) {
        position = r.ReadVector3();
        rotation = r.ReadQuaternion();
        input = r.ReadVector2();
        time = r.ReadDouble();
        speed = r.ReadFloat();
        mask = r.ReadUInt64();
        sequence = r.ReadUInt32();
        fixed = r.ReadFixedUInt16();
        fixedIndex = r.ReadFixedInt32();
        extra = r.ReadOptionalBytes();
    }
};

template <NetMessage M>
std::vector<uint8_t> Encode(const M& m) {
    NetWriter w;
    EncodeMessage(m, w);
    return w.Take();
}

// Encoding what was decoded gives bytes that decode to a message encoding the same way again. (The
// first re-encoding may differ from the input: any negative count reads as none and writes as -1.)
template <NetMessage M>
void CheckStable(const M& decoded) {
    std::vector<uint8_t> once = Encode(decoded);
    Check(once.size() <= kMaxMessageSize + 8, "re-encoding grew far past the input");
    NetReader r(std::span<const uint8_t>(once).subspan(kMessageHeaderSize));
    M again{};
    again.Read(r);
    Check(r.Ok() && r.AtEnd(), "a re-encoded message does not decode");
    Check(Encode(again) == once, "a re-encoded message decodes differently");
}

struct Harness {
    Harness() {
        dm::log::SetLevel(spdlog::level::off);  // every refused packet logs a line
        registry.On<ItemSlotMsg>([](Connection&, const ItemSlotMsg& m) { CheckStable(m); }, NeedsLogin::No);
        registry.On<GuildMsg>([](Connection&, const GuildMsg& m) { CheckStable(m); }, NeedsLogin::No);
        registry.On<MoveMsg>([](Connection&, const MoveMsg& m) { CheckStable(m); }, NeedsLogin::Yes);
        registry.On<PingMsg>([](Connection&, const PingMsg& m) { CheckStable(m); }, NeedsLogin::No);
        registry.On<PongMsg>([](Connection&, const PongMsg& m) { CheckStable(m); }, NeedsLogin::No);
    }
    MessageRegistry registry;
};

void FuzzDispatch(const uint8_t* data, size_t size, bool loggedIn) {
    static Harness harness;
    auto [self, peer] = LocalConnection::CreatePair(1, 2);
    peer->SetAuthenticated(loggedIn);
    DispatchResult result = harness.registry.Dispatch(*peer, {data, size});
    Check(size <= kMaxMessageSize || result == DispatchResult::TooLarge, "an oversized packet was not refused");
    peer->Deliver(harness.registry, {data, size});
    Check(peer->IsOpen() == !ClosesConnection(result), "delivery and dispatch disagree about closing");
}

// Each step reads one opcode byte and then the primitive it names; every value read successfully must
// write and read back to the same bits.
void FuzzPrimitives(const uint8_t* data, size_t size) {
    NetReader r({data, size});
    size_t lastPosition = 0;
    while (r.Ok() && !r.AtEnd()) {
        uint8_t op = r.ReadByte();
        NetWriter w;
        size_t before = r.Position();
        switch (op % 16) {
            case 0:
                w.WriteUInt32(r.ReadUInt32());
                break;
            case 1:
                w.WriteUInt64(r.ReadUInt64());
                break;
            case 2:
                w.WriteInt32(r.ReadInt32());
                break;
            case 3:
                w.WriteInt64(r.ReadInt64());
                break;
            case 4:
                w.WriteFloat(r.ReadFloat());
                break;
            case 5:
                w.WriteDouble(r.ReadDouble());
                break;
            case 6:
                w.WriteBool(r.ReadBool());
                break;
            case 7:
                w.WriteOptionalString(r.ReadOptionalString());
                break;
            case 8:
                w.WriteOptionalBytes(r.ReadOptionalBytes());
                break;
            case 9:
                w.WriteVector3(r.ReadVector3());
                break;
            case 10:
                w.WriteQuaternion(r.ReadQuaternion());
                break;
            case 11:
                w.WriteInt32Array(r.ReadInt32Array());
                break;
            case 12:
                w.WriteStringArray(r.ReadStringArray());
                break;
            case 13:
                w.WriteFixedInt32(r.ReadFixedInt32());
                break;
            case 14:
                w.WriteVector2(r.ReadVector2());
                break;
            case 15:
                w.WriteRaw(r.ReadRaw(op / 16));
                break;
        }
        Check(r.Position() <= size, "the reader ran past its data");
        Check(r.Position() >= lastPosition, "the reader went backwards");
        lastPosition = r.Position();
        if (!r.Ok()) break;
        // The canonical forms: what was accepted is exactly what the writer produces, except for
        // counts, where any negative value is accepted as none.
        bool hasCount = op % 16 == 7 || op % 16 == 8 || op % 16 == 11 || op % 16 == 12;
        if (!hasCount) {
            Check(w.Size() == r.Position() - before, "an accepted value has a different canonical length");
            Check(w.Size() == 0 || std::memcmp(w.Buffer().data(), data + before, w.Size()) == 0,
                  "an accepted value differs from its canonical form");
        }
    }
    if (!r.Ok()) {
        // Sticky: nothing reads any more, everything is a default.
        size_t at = r.Position();
        Check(r.ReadInt32() == 0 && r.ReadUInt64() == 0 && !r.ReadBool(), "a failed reader returned data");
        Check(!r.ReadOptionalString() && !r.ReadInt32Array() && r.ReadRaw(1).empty(), "a failed reader read");
        Check(r.Position() == at && !r.Ok(), "a failed reader moved or recovered");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDispatch(data, size, size % 2 == 0);
    FuzzPrimitives(data, size);
    return 0;
}
