// Every record the game sends is written and read back, with the byte layouts that a client in another
// language relies on, and the refusals of the reader.
#include <gtest/gtest.h>

#include <limits>

#include "protocol/wire_records.h"

namespace dm {
namespace {

using net::NetReader;
using net::NetWriter;

// A slot of `amount` units whose upgrade indices are none.
ItemSlot Stack(int32_t amount, Item item = {}) {
    ItemSlot slot;
    slot.item = item;
    slot.amount = amount;
    return slot;
}

template <typename T>
std::vector<uint8_t> Encode(const T& value) {
    NetWriter w;
    wire::Write(w, value);
    return w.Take();
}

// ok is true only when the reader met no failure and also used up the last byte, so a record with
// bytes left over counts as refused. With ok left null a failure goes unreported, and the caller
// gets whatever Read left in the value-initialised T.
template <typename T>
T Decode(const std::vector<uint8_t>& bytes, bool* ok = nullptr) {
    NetReader r(bytes);
    T value{};
    wire::Read(r, value);
    if (ok) *ok = r.Ok() && r.AtEnd();
    return value;
}

template <typename T>
void ExpectRoundTrip(const T& value) {
    bool ok = false;
    T back = Decode<T>(Encode(value), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(back == value);
}

// The values reach into different encodings: a negative hash, a summoned value too big for one
// varint byte, and the largest int64_t.
Item SummonItem() {
    Item item;
    item.hash = -123456789;
    item.summoned = 300;
    item.summonedHealth = 75;
    item.summonedLevel = 4;
    item.summonedExperience = std::numeric_limits<int64_t>::max();
    return item;
}

TEST(WireRecords, EveryRecordRoundTrips) {
    ExpectRoundTrip(Item{});
    ExpectRoundTrip(SummonItem());
    ExpectRoundTrip(ItemSlot{});
    ExpectRoundTrip(ItemSlot(SummonItem(), 20, 3, 2, std::vector<int32_t>{1, -1, 7}));
    ExpectRoundTrip(Skill{});
    Skill skill;
    skill.hash = 42;
    skill.level = 3;
    skill.castTimeEnd = 1234.5;
    skill.cooldownEnd = -0.0;
    ExpectRoundTrip(skill);
    Buff buff;
    buff.hash = -7;
    buff.level = 2;
    buff.buffTimeEnd = 99.25;
    ExpectRoundTrip(buff);
    Quest quest;
    quest.hash = 5;
    quest.progress = 9;
    quest.completed = true;
    ExpectRoundTrip(quest);
    ExpectRoundTrip(DailyRewardsStruct{31, 1});
    ExpectRoundTrip(GuildMember{"Ana", 12, true, GuildRank::Master});
    ExpectRoundTrip(Guild{"Wolves", "", std::vector<GuildMember>{{"Ana", 12, true, GuildRank::Master}, {"Bo", 3}}});
    ExpectRoundTrip(Party{7, std::vector<std::string>{"Ana", "Bo", ""}, true, false});
    ExpectRoundTrip(Party::Empty());
    ExpectRoundTrip(CharacterPreview{"Ana", "Warrior", {Stack(1, SummonItem()), ItemSlot{}}});
    ExpectRoundTrip(CharacterPreview{});
}

// Signed fields are zig-zag coded, so small negatives stay short: hash -3 becomes 5, health 1
// becomes 2, level 64 becomes 128 and takes two bytes (0x80 0x01), experience -1 becomes 1. The
// summoned field is a plain varint without zig-zag: 300 is 0xAC 0x02, low seven bits first.
TEST(WireRecords, ItemTakesItsFieldsInOrder) {
    Item item;
    item.hash = -3;
    item.summoned = 300;
    item.summonedHealth = 1;
    item.summonedLevel = 64;
    item.summonedExperience = -1;
    EXPECT_EQ(Encode(item), (std::vector<uint8_t>{0x05, 0xAC, 0x02, 0x02, 0x80, 0x01, 0x01}));
}

TEST(WireRecords, UpgradeIndicesNoneAndEmptyStayApart) {
    ItemSlot none = Stack(1);
    ItemSlot empty(Item{}, 1, 0, 0, std::vector<int32_t>{});
    std::vector<uint8_t> noneBytes = Encode(none), emptyBytes = Encode(empty);
    // Item (5 bytes), amount, holes, upgrade, then the array count: -1 for none, 0 for empty.
    EXPECT_EQ(noneBytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x02, 0, 0, 0x01}));
    // The count is the last thing in the record, and with no elements after it the last byte is
    // the count itself.
    EXPECT_EQ(emptyBytes.back(), 0x00);
    EXPECT_FALSE(Decode<ItemSlot>(noneBytes).upgradeIND.has_value());
    // The assertion must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(Decode<ItemSlot>(emptyBytes).upgradeIND.has_value());
    EXPECT_TRUE(Decode<ItemSlot>(emptyBytes).upgradeIND->empty());
}

TEST(WireRecords, AnyNegativeCountReadsAsNone) {
    // upgradeIND with count -5 (zig-zag 9): none, not an error.
    bool ok = false;
    // The bytes are those of a slot with no indices except for the last one. A true ok also shows
    // that the reader looked for no elements after the negative count.
    ItemSlot slot = Decode<ItemSlot>({0, 0, 0, 0, 0, 0x02, 0, 0, 0x09}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(slot.upgradeIND.has_value());
}

TEST(WireRecords, GuildWithoutMembersAndTheEmptyGuild) {
    Guild noMembers{"Wolves", "Hunt at dusk", std::nullopt};
    Guild back = Decode<Guild>(Encode(noMembers));
    EXPECT_EQ(back.name, "Wolves");
    EXPECT_FALSE(back.members.has_value());

    // Each 0x01 is a zig-zag length of -1: absent name, absent second text, absent member list.
    // The blank guild below sends 0x00 three times, a length of zero, and the reader has to keep
    // the two apart.
    EXPECT_EQ(Encode(Guild::Empty()), (std::vector<uint8_t>{0x01, 0x01, 0x01}));
    EXPECT_TRUE(Decode<Guild>(Encode(Guild::Empty())) == Guild::Empty());
    // Empty texts and an empty member list are not the empty guild.
    Guild blank{"", "", std::vector<GuildMember>{}};
    EXPECT_EQ(Encode(blank), (std::vector<uint8_t>{0x00, 0x00, 0x00}));
    EXPECT_FALSE(Decode<Guild>(Encode(blank)) == Guild::Empty());
}

TEST(WireRecords, PartyMembersNoneAndEmptyStayApart) {
    EXPECT_FALSE(Decode<Party>(Encode(Party{3, std::nullopt})).members.has_value());
    // The list is copied out of the temporary Party, so it may be used after this statement.
    auto members = Decode<Party>(Encode(Party{3, std::vector<std::string>{}})).members;
    ASSERT_TRUE(members.has_value());
    EXPECT_TRUE(members->empty());
}

TEST(WireRecords, RefusesWhatNoWriterSends) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // A plain function pointer is enough because the lambdas below capture nothing. Each
        // leaves ok unset, which is fine as Decode assigns it whenever the pointer is not null.
        bool (*read)(const std::vector<uint8_t>&);
    };
    auto readMember = [](const std::vector<uint8_t>& b) {
        bool ok;
        Decode<GuildMember>(b, &ok);
        return ok;
    };
    auto readSkill = [](const std::vector<uint8_t>& b) {
        bool ok;
        Decode<Skill>(b, &ok);
        return ok;
    };
    auto readGuild = [](const std::vector<uint8_t>& b) {
        bool ok;
        Decode<Guild>(b, &ok);
        return ok;
    };
    auto readQuest = [](const std::vector<uint8_t>& b) {
        bool ok;
        Decode<Quest>(b, &ok);
        return ok;
    };
    // The bytes before the bad spot are valid, so each case fails for its own reason. The member
    // reads as an empty name, level 1, online, then rank 3. The skill has two whole fields and
    // then four of the eight bytes of a double. The guild's 0x7E is zig-zag for 63 members with no
    // byte left to hold them. The quest reads 1 and 1, then a 2 where only 0 or 1 is allowed.
    const Case cases[] = {
        {"a guild rank past Master", {0x00, 0x02, 0x01, 0x03}, readMember},
        {"a skill cut inside a double", {0x02, 0x02, 0, 0, 0, 0}, readSkill},
        {"more guild members than bytes", {0x01, 0x01, 0x7E}, readGuild},
        {"a quest's completed byte that is no bool", {0x02, 0x02, 0x02}, readQuest},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.read(c.bytes)) << c.what;
}

TEST(WireRecords, AFailedReadLeavesTheValueAsItWas) {
    Quest quest;
    quest.hash = 77;
    // One byte is a complete hash of 1 with nothing after it. A reader that stored each field as
    // it came would leave 1 in the quest, so Read must gather the whole record before it assigns.
    const std::vector<uint8_t> cut{0x02};
    NetReader r(cut);
    wire::Read(r, quest);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(quest.hash, 77);
}

TEST(WireRecords, EnumerationsTravelAsOneByte) {
    EXPECT_EQ(Encode(DamageType::Crit), (std::vector<uint8_t>{0x02}));
    EXPECT_EQ(Encode(TradeStatus::Locked), (std::vector<uint8_t>{0x01}));
    // Starting from true shows that the refusal comes from Decode: 0x03 is one past Crit, which
    // travels as 0x02.
    bool ok = true;
    Decode<DamageType>({0x03}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Decode<TradeStatus>({0x02}, &ok), TradeStatus::Accepted);
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace dm
