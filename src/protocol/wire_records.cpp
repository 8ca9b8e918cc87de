/*
 * Decodes the values and records that travel in packets, and encodes the records. The Write calls
 * put out no field names, so a Read has to take the same kinds of fields in the same order as its
 * Write; a change to one side needs the same change to the other. Records nest through these
 * overloads: a Guild reads its GuildMembers, and each of those reads a GuildRank. A multi-field
 * Read doesn't check after each field but tests the reader once at the end, which relies on a
 * failure staying set in the reader.
 */
#include "protocol/wire_records.h"

namespace dm::wire {

void Read(NetReader& r, int32_t& v) {
    int32_t x = r.ReadInt32();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, int64_t& v) {
    int64_t x = r.ReadInt64();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, uint32_t& v) {
    uint32_t x = r.ReadUInt32();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, uint64_t& v) {
    uint64_t x = r.ReadUInt64();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, bool& v) {
    bool x = r.ReadBool();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, uint8_t& v) {
    uint8_t x = r.ReadByte();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, float& v) {
    float x = r.ReadFloat();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, double& v) {
    double x = r.ReadDouble();
    if (r.Ok()) v = x;
}
void Read(NetReader& r, std::string& v) {
    std::string x = r.ReadString();
    if (r.Ok()) v = std::move(x);
}
void Read(NetReader& r, std::optional<std::string>& v) {
    std::optional<std::string> x = r.ReadOptionalString();
    if (r.Ok()) v = std::move(x);
}
void Read(NetReader& r, Vector3& v) {
    Vector3 x = r.ReadVector3();
    if (r.Ok()) v = x;
}
// Both int32 array overloads decode with ReadInt32Array, although the header writes one with
// WriteArray and the other with WriteInt32Array, so those two must keep producing the same layout.
void Read(NetReader& r, std::vector<int32_t>& v) {
    std::optional<std::vector<int32_t>> x = r.ReadInt32Array();
    // The test comes before the dereference because a none array leaves x without a vector to move
    // from.
    if (r.Ok()) v = x ? std::move(*x) : std::vector<int32_t>();
}
void Read(NetReader& r, std::optional<std::vector<int32_t>>& v) {
    std::optional<std::vector<int32_t>> x = r.ReadInt32Array();
    if (r.Ok()) v = std::move(x);
}
void Read(NetReader& r, std::optional<std::vector<std::string>>& v) {
    std::optional<std::vector<std::string>> x = r.ReadStringArray();
    if (r.Ok()) v = std::move(x);
}

namespace {
// A byte enumeration whose values run from 0 to `last`.
template <typename E>
void ReadByteEnum(NetReader& r, E& v, E last, const char* refusal) {
    uint8_t x = r.ReadByte();
    if (!r.Ok()) return;
    // The raw byte is compared before the cast, and `last` itself is accepted: with a last value
    // of 2, byte 2 passes and byte 3 fails the reader. Being unsigned, the byte needs no lower
    // check.
    if (x > static_cast<uint8_t>(last)) return r.Fail(refusal);
    v = static_cast<E>(x);
}
}  // namespace

// The enumerator passed here is the upper limit, so a value added after it is refused until this
// argument changes too.
void Read(NetReader& r, DamageType& v) { ReadByteEnum(r, v, DamageType::Crit, "not a damage type"); }
void Read(NetReader& r, TradeStatus& v) { ReadByteEnum(r, v, TradeStatus::Accepted, "not a trade status"); }
void Read(NetReader& r, GuildRank& v) { ReadByteEnum(r, v, GuildRank::Master, "not a guild rank"); }

// ---- records: each Read reads into a copy, so a failed read leaves the value as it was ----

void Write(NetWriter& w, const Item& v) {
    w.WriteInt32(v.hash);
    w.WriteNetId(v.summoned);
    w.WriteInt32(v.summonedHealth);
    w.WriteInt32(v.summonedLevel);
    w.WriteInt64(v.summonedExperience);
}
// Five fields of at least one byte each give the 5 in kMinSize<Item>; adding or removing a field
// changes that figure as well.
void Read(NetReader& r, Item& v) {
    Item x;
    x.hash = r.ReadInt32();
    x.summoned = r.ReadNetId();
    x.summonedHealth = r.ReadInt32();
    x.summonedLevel = r.ReadInt32();
    x.summonedExperience = r.ReadInt64();
    if (r.Ok()) v = x;
}

void Write(NetWriter& w, const ItemSlot& v) {
    Write(w, v.item);
    w.WriteInt32(v.amount);
    w.WriteInt32(v.upgradeHoles);
    w.WriteInt32(v.upgrade);
    w.WriteInt32Array(v.upgradeIND);
}
void Read(NetReader& r, ItemSlot& v) {
    ItemSlot x;
    // A failure inside the nested Item isn't tested here; it stays in the reader and makes the
    // last check drop the whole slot.
    Read(r, x.item);
    x.amount = r.ReadInt32();
    x.upgradeHoles = r.ReadInt32();
    x.upgrade = r.ReadInt32();
    x.upgradeIND = r.ReadInt32Array();
    if (r.Ok()) v = std::move(x);
}

void Write(NetWriter& w, const Skill& v) {
    w.WriteInt32(v.hash);
    w.WriteInt32(v.level);
    w.WriteDouble(v.castTimeEnd);
    w.WriteDouble(v.cooldownEnd);
}
// Two packed integers of at least one byte and two 8-byte doubles make the 18 of kMinSize<Skill>.
void Read(NetReader& r, Skill& v) {
    Skill x;
    x.hash = r.ReadInt32();
    x.level = r.ReadInt32();
    x.castTimeEnd = r.ReadDouble();
    x.cooldownEnd = r.ReadDouble();
    if (r.Ok()) v = x;
}

void Write(NetWriter& w, const Buff& v) {
    w.WriteInt32(v.hash);
    w.WriteInt32(v.level);
    w.WriteDouble(v.buffTimeEnd);
}
void Read(NetReader& r, Buff& v) {
    Buff x;
    x.hash = r.ReadInt32();
    x.level = r.ReadInt32();
    x.buffTimeEnd = r.ReadDouble();
    if (r.Ok()) v = x;
}

void Write(NetWriter& w, const Quest& v) {
    w.WriteInt32(v.hash);
    w.WriteInt32(v.progress);
    w.WriteBool(v.completed);
}
void Read(NetReader& r, Quest& v) {
    Quest x;
    x.hash = r.ReadInt32();
    x.progress = r.ReadInt32();
    x.completed = r.ReadBool();
    if (r.Ok()) v = x;
}

void Write(NetWriter& w, const DailyRewardsStruct& v) {
    w.WriteInt32(v.day);
    w.WriteInt32(v.get);
}
void Read(NetReader& r, DailyRewardsStruct& v) {
    DailyRewardsStruct x;
    x.day = r.ReadInt32();
    x.get = r.ReadInt32();
    if (r.Ok()) v = x;
}

void Write(NetWriter& w, const GuildMember& v) {
    w.WriteString(v.name);
    w.WriteInt32(v.level);
    w.WriteBool(v.online);
    Write(w, v.rank);
}
void Read(NetReader& r, GuildMember& v) {
    GuildMember x;
    x.name = r.ReadString();
    x.level = r.ReadInt32();
    x.online = r.ReadBool();
    // A rank byte out of range fails the reader, so the whole member is discarded, not just its
    // rank.
    Read(r, x.rank);
    if (r.Ok()) v = std::move(x);
}

void Write(NetWriter& w, const Guild& v) {
    w.WriteOptionalString(v.name);
    w.WriteOptionalString(v.notice);
    w.WriteOptionalArray(v.members, [](NetWriter& o, const GuildMember& m) { Write(o, m); });
}
void Read(NetReader& r, Guild& v) {
    Guild x;
    x.name = r.ReadOptionalString();
    x.notice = r.ReadOptionalString();
    // The minimum size of 4 per member bounds the count: 100 members would need at least 400
    // bytes, so with 50 left the read fails before allocating.
    x.members = ReadOptionalArray<GuildMember>(r);
    if (r.Ok()) v = std::move(x);
}

void Write(NetWriter& w, const Party& v) {
    w.WriteInt32(v.partyId);
    w.WriteStringArray(v.members);
    w.WriteBool(v.shareExperience);
    w.WriteBool(v.shareGold);
}
void Read(NetReader& r, Party& v) {
    Party x;
    x.partyId = r.ReadInt32();
    x.members = r.ReadStringArray();
    x.shareExperience = r.ReadBool();
    x.shareGold = r.ReadBool();
    if (r.Ok()) v = std::move(x);
}

void Write(NetWriter& w, const CharacterPreview& v) {
    w.WriteString(v.name);
    w.WriteString(v.className);
    WriteArray(w, v.equipment);
}
void Read(NetReader& r, CharacterPreview& v) {
    CharacterPreview x;
    x.name = r.ReadString();
    x.className = r.ReadString();
    // WriteArray takes a plain vector and so doesn't send none, but a none that arrives is
    // accepted and becomes an empty list.
    x.equipment = ReadOptionalArray<ItemSlot>(r).value_or(std::vector<ItemSlot>());
    if (r.Ok()) v = std::move(x);
}

}  // namespace dm::wire
