#include "app/light_bot_state.h"

#include <cmath>

#include "engine/net/net_reader.h"
#include "protocol/wire_records.h"

namespace dm::app {

namespace {

using net::NetReader;

// The lists in list order: the Entity level's, then the Player level's.
constexpr uint32_t kEntityLists = 4;
constexpr uint32_t kPlayerLists = 8;
// The last bit of each class's fields.
constexpr uint32_t kEntityLastBit = 7;
constexpr uint32_t kMonsterLastBit = 8;
constexpr uint32_t kPlayerLastBit = 29;

template <typename T>
void Skip(NetReader& r) {
    T value{};
    wire::Read(r, value);
}

uint32_t ListCount(LightObjectKind kind) { return kind == LightObjectKind::Monster ? kEntityLists : kPlayerLists; }

// One element of list `list`.
void SkipElement(NetReader& r, uint32_t list) {
    switch (list) {
        case 0: return Skip<Skill>(r);
        case 1: return Skip<Buff>(r);
        case 2: case 3: case 5: return Skip<ItemSlot>(r);
        case 4: return Skip<DailyRewardsStruct>(r);
        case 6: return Skip<Quest>(r);
        default: (void)r.ReadInt32(); return;  // 7: the trade offer's inventory indices
    }
}

// The Entity level's field of `bit`, kept when it is one of ours.
void ReadEntityField(NetReader& r, uint32_t bit, LightObjectState& s) {
    switch (bit) {
        case 0: s.state = r.ReadString(); return;
        case 1: (void)r.ReadDouble(); return;    // lastCombatTime
        case 2: (void)r.ReadNetId(); return;     // target
        case 4: s.health = r.ReadInt32(); return;
        case 7: (void)r.ReadInt64(); return;     // gold
        default: (void)r.ReadInt32(); return;    // level, mana, currentSkill
    }
}

// The Player level's field of `bit` (8 to 29), read past.
void SkipPlayerField(NetReader& r, uint32_t bit) {
    switch (bit) {
        case 9: case 14: case 15: case 19: case 21: (void)r.ReadInt64(); return;
        case 16: return Skip<ItemSlot>(r);
        case 17: case 22: case 25: (void)r.ReadString(); return;
        case 18: (void)r.ReadByte(); return;
        case 20: case 28: (void)r.ReadDouble(); return;
        case 23: return Skip<Guild>(r);
        case 24: return Skip<Party>(r);
        case 26: case 27: case 29: (void)r.ReadNetId(); return;
        default: (void)r.ReadInt32(); return;  // 8, 10 to 13
    }
}

// Each level's fields, the bits of `mask` in bit order (every field: all bits).
void ReadLevels(NetReader& r, LightObjectKind kind, uint64_t mask, bool masked, LightObjectState& s) {
    if (masked) mask = r.ReadUInt64();
    for (uint32_t bit = 0; bit <= kEntityLastBit && r.Ok(); ++bit)
        if (mask >> bit & 1) ReadEntityField(r, bit, s);
    if (masked && r.ReadUInt64() != mask) return r.Fail("the levels' masks differ");
    const uint32_t last = kind == LightObjectKind::Monster ? kMonsterLastBit : kPlayerLastBit;
    for (uint32_t bit = kEntityLastBit + 1; bit <= last && r.Ok(); ++bit) {
        if (!(mask >> bit & 1)) continue;
        if (kind == LightObjectKind::Monster) (void)r.ReadNetId();  // killed
        else SkipPlayerField(r, bit);
    }
    if (masked && mask >> (last + 1) != 0) r.Fail("a bit no field owns");
}

void ReadMovement(NetReader& r, LightObjectKind kind, LightObjectState& s) {
    Vector3 position = r.ReadVector3();
    (void)r.ReadFloat();  // speed
    if (kind == LightObjectKind::Monster) {
        if (r.ReadBool()) {
            // Walking a path: it will soon stand where it goes, which is where a bot should go too.
            position = r.ReadVector3();
            (void)r.ReadFloat();  // stopping distance
        } else {
            (void)r.ReadVector3();  // velocity
        }
    }
    if (r.Ok() && std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
        s.position = position;
}

}  // namespace

bool ReadLightSpawnState(LightObjectKind kind, std::span<const uint8_t> state, LightObjectState& out) {
    NetReader r(state);
    LightObjectState s = out;
    for (uint32_t list = 0; list < ListCount(kind) && r.Ok(); ++list) {
        const std::optional<size_t> count = r.ReadCount();
        for (size_t i = 0; count && i < *count && r.Ok(); ++i) SkipElement(r, list);
    }
    ReadLevels(r, kind, ~uint64_t{0}, false, s);
    ReadMovement(r, kind, s);
    if (!r.Ok() || !r.AtEnd()) return false;
    out = s;
    return true;
}

bool ReadLightDelta(LightObjectKind kind, std::span<const uint8_t> delta, LightObjectState& out) {
    NetReader r(delta);
    LightObjectState s = out;
    const uint64_t lists = r.ReadUInt64();
    if (lists >> ListCount(kind) != 0) return false;
    for (uint32_t list = 0; list < ListCount(kind) && r.Ok(); ++list) {
        if (!(lists >> list & 1)) continue;
        const uint32_t changes = r.ReadUInt32();
        for (uint32_t i = 0; i < changes && r.Ok(); ++i) {
            const uint8_t op = r.ReadByte();
            if (op > 4) return false;
            if (op >= 2) (void)r.ReadInt32();  // the index
            if (op == 0 || op == 2 || op == 4) SkipElement(r, list);
        }
    }
    ReadLevels(r, kind, 0, true, s);
    if (r.ReadBool()) ReadMovement(r, kind, s);
    if (!r.Ok() || !r.AtEnd()) return false;
    out = s;
    return true;
}

}  // namespace dm::app
