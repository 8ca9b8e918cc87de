#pragma once
// How every value that travels is written and read: the primitive kinds as the game's C++ types hold them,
// and the records (Item, ItemSlot, Skill, Buff, Quest, DailyRewardsStruct, GuildMember, Guild, Party,
// CharacterPreview), each a Write/Read pair. The field tables, the commands and calls and the lobby
// messages all go through these overloads, so one type always travels one way. The bytes are in
// docs/protocol.md.
//
// Read leaves the value as it was when the reader fails; a byte enumeration outside its values fails it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/item_records.h"
#include "content/quest_record.h"
#include "content/skill_records.h"
#include "engine/core/math.h"
#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"
#include "protocol/character_preview.h"
#include "world/daily_reward_record.h"
#include "world/damage_type.h"
#include "world/guild_record.h"
#include "world/party_record.h"
#include "world/trade_status.h"

namespace dm::wire {

using net::NetReader;
using net::NetWriter;

// ---- primitive kinds ----
// uint32_t is the object reference: ObjectId is one, and no other field travels as an unsigned 32-bit.
inline void Write(NetWriter& w, int32_t v) { w.WriteInt32(v); }
inline void Write(NetWriter& w, int64_t v) { w.WriteInt64(v); }
inline void Write(NetWriter& w, uint32_t v) { w.WriteUInt32(v); }
inline void Write(NetWriter& w, uint64_t v) { w.WriteUInt64(v); }
inline void Write(NetWriter& w, bool v) { w.WriteBool(v); }
inline void Write(NetWriter& w, uint8_t v) { w.WriteByte(v); }
inline void Write(NetWriter& w, float v) { w.WriteFloat(v); }
inline void Write(NetWriter& w, double v) { w.WriteDouble(v); }
inline void Write(NetWriter& w, const std::string& v) { w.WriteString(v); }
inline void Write(NetWriter& w, const std::optional<std::string>& v) { w.WriteOptionalString(v); }
// A literal would otherwise convert to bool.
void Write(NetWriter& w, const char* v) = delete;
inline void Write(NetWriter& w, Vector3 v) { w.WriteVector3(v); }
inline void Write(NetWriter& w, const std::vector<int32_t>& v) {
    w.WriteArray(v, [](NetWriter& o, int32_t x) { o.WriteInt32(x); });
}
inline void Write(NetWriter& w, const std::optional<std::vector<int32_t>>& v) { w.WriteInt32Array(v); }
inline void Write(NetWriter& w, const std::optional<std::vector<std::string>>& v) { w.WriteStringArray(v); }
inline void Write(NetWriter& w, DamageType v) { w.WriteByte(static_cast<uint8_t>(v)); }
inline void Write(NetWriter& w, TradeStatus v) { w.WriteByte(static_cast<uint8_t>(v)); }
inline void Write(NetWriter& w, GuildRank v) { w.WriteByte(static_cast<uint8_t>(v)); }

void Read(NetReader& r, int32_t& v);
void Read(NetReader& r, int64_t& v);
void Read(NetReader& r, uint32_t& v);
void Read(NetReader& r, uint64_t& v);
void Read(NetReader& r, bool& v);
void Read(NetReader& r, uint8_t& v);
void Read(NetReader& r, float& v);
void Read(NetReader& r, double& v);
// None reads as "": the game's plain strings make no difference between the two.
void Read(NetReader& r, std::string& v);
void Read(NetReader& r, std::optional<std::string>& v);
void Read(NetReader& r, Vector3& v);
// None reads as empty.
void Read(NetReader& r, std::vector<int32_t>& v);
void Read(NetReader& r, std::optional<std::vector<int32_t>>& v);
void Read(NetReader& r, std::optional<std::vector<std::string>>& v);
void Read(NetReader& r, DamageType& v);
void Read(NetReader& r, TradeStatus& v);
void Read(NetReader& r, GuildRank& v);

// ---- records ----
void Write(NetWriter& w, const Item& v);
void Read(NetReader& r, Item& v);
void Write(NetWriter& w, const ItemSlot& v);
void Read(NetReader& r, ItemSlot& v);
void Write(NetWriter& w, const Skill& v);
void Read(NetReader& r, Skill& v);
void Write(NetWriter& w, const Buff& v);
void Read(NetReader& r, Buff& v);
void Write(NetWriter& w, const Quest& v);
void Read(NetReader& r, Quest& v);
void Write(NetWriter& w, const DailyRewardsStruct& v);
void Read(NetReader& r, DailyRewardsStruct& v);
void Write(NetWriter& w, const GuildMember& v);
void Read(NetReader& r, GuildMember& v);
void Write(NetWriter& w, const Guild& v);
void Read(NetReader& r, Guild& v);
void Write(NetWriter& w, const Party& v);
void Read(NetReader& r, Party& v);
void Write(NetWriter& w, const CharacterPreview& v);
void Read(NetReader& r, CharacterPreview& v);

// The fewest bytes one value of a kind takes, so that an array count the packet cannot hold fails before
// anything is allocated for it.
template <typename T>
inline constexpr size_t kMinSize = 1;
template <>
inline constexpr size_t kMinSize<float> = 4;
template <>
inline constexpr size_t kMinSize<double> = 8;
template <>
inline constexpr size_t kMinSize<Vector3> = 12;
template <>
inline constexpr size_t kMinSize<Item> = 5;
template <>
inline constexpr size_t kMinSize<ItemSlot> = kMinSize<Item> + 4;
template <>
inline constexpr size_t kMinSize<Skill> = 18;
template <>
inline constexpr size_t kMinSize<Buff> = 10;
template <>
inline constexpr size_t kMinSize<Quest> = 3;
template <>
inline constexpr size_t kMinSize<DailyRewardsStruct> = 2;
template <>
inline constexpr size_t kMinSize<GuildMember> = 4;
template <>
inline constexpr size_t kMinSize<Guild> = 3;
template <>
inline constexpr size_t kMinSize<Party> = 4;
template <>
inline constexpr size_t kMinSize<CharacterPreview> = 3;

// An array of records: packed int32 count (-1 for none), then each element.
template <typename T>
void WriteArray(NetWriter& w, const std::vector<T>& items) {
    w.WriteArray(items, [](NetWriter& o, const T& item) { Write(o, item); });
}
template <typename T>
std::optional<std::vector<T>> ReadOptionalArray(NetReader& r) {
    return r.ReadOptionalArray(
        [](NetReader& in) {
            T item{};
            Read(in, item);
            return item;
        },
        kMinSize<T>);
}

}  // namespace dm::wire
