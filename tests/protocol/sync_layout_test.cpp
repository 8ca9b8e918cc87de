// The replication tables: initial state and deltas byte for byte where the layout is fixed, copies that
// reproduce the server's object, list changes replayed in order, a bit shared by two class levels, the
// state left out for a reader that is not the owner, and the refusals of the reader.
#include <gtest/gtest.h>

#include "protocol/net_classes.h"
#include "world/aggro_area.h"
#include "world/monster/monster.h"
#include "world/player/player.h"
#include "world/skills/skill_effect.h"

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

const NetLayout& LayoutOf(const WorldObject& o) {
    const NetClass* c = FindNetClass(o);
    if (!c) throw std::runtime_error("not a networked class");
    return *c->layout;
}

std::vector<uint8_t> Initial(const WorldObject& o) {
    NetWriter w;
    LayoutOf(o).WriteInitial(o, w);
    return w.Take();
}

// The delta as the server sends it: written, then the changes cleared.
std::vector<uint8_t> TakeDelta(WorldObject& o) {
    NetWriter w;
    LayoutOf(o).WriteDelta(o, w);
    LayoutOf(o).ClearChanges(o);
    return w.Take();
}

bool Apply(WorldObject& copy, const std::vector<uint8_t>& delta) {
    NetReader r(delta);
    LayoutOf(copy).ReadDelta(copy, r);
    return r.Ok() && r.AtEnd();
}

TEST(NetClasses, EachClassFindsItsTable) {
    Player player;
    Monster monster;
    BuffSkillEffect buffEffect;
    OneTimeTargetSkillEffect flash;
    WorldObject scenery;
    EXPECT_STREQ(FindNetClass(player)->name, "Player");
    EXPECT_STREQ(FindNetClass(monster)->name, "Monster");
    EXPECT_STREQ(FindNetClass(buffEffect)->name, "BuffSkillEffect");
    EXPECT_STREQ(FindNetClass(flash)->name, "SkillEffect");
    EXPECT_EQ(FindNetClass(scenery), nullptr);
}

// Every synchronized field of a class has a row at its own bit, and every bit up to the class's last has
// one: a field added without a row fails here.
TEST(NetClasses, TablesCoverEveryBitOfTheirClass) {
    struct Case {
        const char* name;
        std::unique_ptr<WorldObject> sample;
        int bits;
        size_t lists;
    };
    Case cases[] = {
        {"Player", std::make_unique<Player>(), Player::kPlayerBits, 8},
        {"Monster", std::make_unique<Monster>(), Monster::kMonsterBits, 4},
        {"BuffSkillEffect", std::make_unique<BuffSkillEffect>(), BuffSkillEffect::kBuffSkillEffectBits, 0},
        {"SkillEffect", std::make_unique<OneTimeAreaSkillEffect>(), SkillEffect::kSkillEffectBits, 0},
    };
    for (const Case& c : cases) {
        const NetLayout& layout = LayoutOf(*c.sample);
        EXPECT_EQ(layout.CheckBits(*c.sample), "") << c.name;
        EXPECT_EQ(layout.OwnedBits(), (uint64_t{1} << c.bits) - 1) << c.name;
        EXPECT_EQ(layout.Lists().size(), c.lists) << c.name;
    }
}

TEST(SyncLayout, PlayerHealthDeltaCarriesTheMaskAtBothLevels) {
    Player player;
    player._health.Assign(90);
    player.SetHealth(80);
    // List mask; Entity level: mask with bit 4, health 80 (zig-zag 160); Player level: the same mask, no field.
    EXPECT_EQ(TakeDelta(player), (std::vector<uint8_t>{0x00, 0x10, 0xA0, 0x01, 0x10}));
    EXPECT_FALSE(LayoutOf(player).HasChanges(player));
}

TEST(SyncLayout, RewritingAnUnchangedValueSendsNothing) {
    Player player;
    player._gold.Assign(250);
    player.SetGold(250);
    player.strength = player.strength.get();
    player.guild = Guild::Empty();
    EXPECT_FALSE(LayoutOf(player).HasChanges(player));
    player.SetGold(251);
    EXPECT_TRUE(LayoutOf(player).HasChanges(player));
}

// A player with every field and list away from its default.
void MakeRich(Player& p) {
    p._state.Assign(states::kCasting);
    p.lastCombatTime.Assign(1234.5);
    p._target.Assign(301);
    p.level.Assign(12);
    p._health.Assign(77);
    p._mana.Assign(5);
    p.currentSkill.Assign(2);
    p._gold.Assign(1'000'000'000'000);
    p.respawnLocation.Assign(3);
    p.goldInStorage.Assign(-1);
    p.storageSize.Assign(40);
    p.strength.Assign(4);
    p.intelligence.Assign(6);
    p.expMultiplier.Assign(2);
    p._experience.Assign(999);
    p.skillExperience.Assign(12);
    p.trash.Assign(ItemSlot(Item{}, 2, 1, 0, std::vector<int32_t>{}));
    p.tradeRequestFrom.Assign("Bo");
    p.tradeStatus.Assign(TradeStatus::Locked);
    p.tradeOfferGold.Assign(50);
    p.craftingTimeEnd.Assign(88.5);
    p.coins.Assign(7);
    p.guildInviteFrom.Assign("Cy");
    p.guild.Assign(Guild{"Wolves", std::nullopt, std::vector<GuildMember>{{"Ana", 12, true, GuildRank::Master}}});
    p.party.Assign(Party{4, std::vector<std::string>{"Ana", "Bo"}, true, true});
    p.partyInviteFrom.Assign("Di");
    p._activePet.Assign(400);
    p._activeMount.Assign(401);
    p.nextRiskyActionTime.Assign(17.25);
    p._nextTarget.Assign(302);
    Skill skill;
    skill.hash = 11;
    skill.level = 1;
    p.skills.AssignAll({skill, Skill{}});
    Buff buff;
    buff.hash = 12;
    p.buffs.AssignAll({buff});
    p.inventory.AssignAll({Stack(3), ItemSlot{}});
    p.equipment.AssignAll({ItemSlot(Item{}, 1, 2, 1, std::vector<int32_t>{5, -1})});
    p.dailyRewards.AssignAll({{1, 1}, {2, 0}});
    p.storage.AssignAll({ItemSlot{}});
    Quest quest;
    quest.hash = 13;
    p.quests.AssignAll({quest});
    p.tradeOfferItems.AssignAll({-1, 3, -1});
}

TEST(SyncLayout, InitialStateReproducesTheServerObject) {
    Player server, copy;
    MakeRich(server);
    const std::vector<uint8_t> initial = Initial(server);
    NetReader r(initial);
    LayoutOf(copy).ReadInitial(copy, r);
    ASSERT_TRUE(r.Ok() && r.AtEnd());
    EXPECT_EQ(Initial(copy), initial);
    EXPECT_EQ(copy.state(), states::kCasting);
    EXPECT_EQ(copy.guild.get().name, "Wolves");
    EXPECT_FALSE(copy.guild.get().notice.has_value());
    EXPECT_EQ(copy.tradeOfferItems.Items(), (std::vector<int32_t>{-1, 3, -1}));
    // Received values are assigned, never marked: a client has nothing to send.
    EXPECT_EQ(copy.sync.DirtyMask(), 0u);
}

TEST(SyncLayout, DeltasKeepTheCopyInStep) {
    Player server, copy;
    MakeRich(server);
    const std::vector<uint8_t> initial = Initial(server);
    NetReader r(initial);
    LayoutOf(copy).ReadInitial(copy, r);
    LayoutOf(server).ClearChanges(server);

    // A few frames of play, each sent as one delta.
    server._health = 10;
    server._state = states::kIdle;
    server.inventory.Set(1, Stack(5));
    server.quests.Add(Quest{});
    ASSERT_TRUE(Apply(copy, TakeDelta(server)));
    EXPECT_EQ(Initial(copy), Initial(server));

    server.party = Party::Empty();
    server.guild = Guild::Empty();
    server._target = kNoObject;
    server.tradeOfferItems.Set(0, 7);
    ASSERT_TRUE(Apply(copy, TakeDelta(server)));
    EXPECT_EQ(Initial(copy), Initial(server));
    EXPECT_TRUE(copy.guild.get() == Guild::Empty());
    EXPECT_EQ(copy.sync.DirtyMask(), 0u);
    EXPECT_FALSE(copy.inventory.HasPendingChanges());
}

TEST(SyncLayout, ListChangesReplayInOrder) {
    Monster server, copy;
    auto slot = [](int32_t amount) { return Stack(amount); };
    server.inventory.Add(slot(1));
    server.inventory.Add(slot(2));
    server.inventory.Insert(0, slot(3));  // 3 1 2
    server.inventory.Set(2, slot(4));     // 3 1 4
    server.inventory.RemoveAt(1);         // 3 4
    server.buffs.Add(Buff{});
    server.buffs.Clear();  // earlier buff changes are dropped: the clear says it all
    server.buffs.Add(Buff{});
    server.skills.Add(Skill{});
    ASSERT_EQ(server.buffs.PendingChanges().size(), 2u);
    ASSERT_TRUE(Apply(copy, TakeDelta(server)));
    ASSERT_EQ(copy.inventory.size(), 2u);
    EXPECT_EQ(copy.inventory[0].amount, 3);
    EXPECT_EQ(copy.inventory[1].amount, 4);
    EXPECT_EQ(copy.buffs.size(), 1u);
    EXPECT_EQ(copy.skills.size(), 1u);
    EXPECT_EQ(Initial(copy), Initial(server));
}

TEST(SyncLayout, ListSectionNamesOnlyTheChangedLists) {
    Monster server;
    server.equipment.Add(ItemSlot{});  // list 3
    const std::vector<uint8_t> delta = TakeDelta(server);
    ASSERT_GE(delta.size(), 3u);
    EXPECT_EQ(delta[0], 0x08);  // list mask: bit 3
    EXPECT_EQ(delta[1], 0x01);  // one change
    EXPECT_EQ(delta[2], static_cast<uint8_t>(ListOp::Add));
    // Then the ItemSlot (9 bytes) and an empty mask for each of the two levels.
    EXPECT_EQ(delta.size(), 3u + 9u + 2u);
    EXPECT_EQ(delta[delta.size() - 2], 0x00);
    EXPECT_EQ(delta.back(), 0x00);
}

TEST(SyncLayout, ReaderRefusesWhatNoServerSends) {
    struct Case {
        const char* what;
        std::vector<uint8_t> delta;
    };
    const Case cases[] = {
        {"a list the class does not have", {0x10, 0x00, 0x00, 0x00}},
        {"a bit no field owns", {0x00, 0x80, 0x04, 0x80, 0x04}},
        {"masks that differ between levels", {0x00, 0x10, 0xA0, 0x01, 0x00}},
        {"a removal from an empty list", {0x04, 0x01, 0x03, 0x00, 0x00, 0x00}},
        {"more list changes than bytes", {0x01, 0x7F, 0x00}},
        {"an operation that does not exist", {0x01, 0x01, 0x05, 0x00, 0x00}},
        {"a delta cut short", {0x00, 0x10}},
    };
    for (const Case& c : cases) {
        Monster copy;
        EXPECT_FALSE(Apply(copy, c.delta)) << c.what;
    }
}

// A base class and a derived one that owns the base's bit 1 too, as pets share bits with entities.
class TestCreature : public WorldObject {
public:
    SyncState sync;
    SyncVar<std::string> state{sync, 0, states::kIdle};
    SyncVar<double> combatTime{sync, 1, 0.0};
    SyncVar<int32_t> level{sync, 2, 1};
    SyncList<int32_t> marks;
};

class TestPet : public TestCreature {
public:
    SyncVar<int64_t> experience{sync, 1, 0};
    SyncVar<bool> defendOwner{sync, 2, false};
};

const NetLayout& PetLayout() {
    static const NetLayout layout{
        {
            {"TestCreature",
             {Field<&TestCreature::state>(0, "state"), Field<&TestCreature::combatTime>(1, "combatTime"),
              Field<&TestCreature::level>(2, "level")},
             {List<&TestCreature::marks>("marks")}},
            {"TestPet",
             {Field<&TestPet::experience>(1, "experience"), Field<&TestPet::defendOwner>(2, "defendOwner")},
             {}},
        },
        MaskOf<&TestCreature::sync>()};
    return layout;
}

TEST(SyncLayout, ABitSharedByTwoLevelsSendsBothFields) {
    TestPet server, copy;
    EXPECT_EQ(PetLayout().CheckBits(server), "");
    server.combatTime.Assign(2.5);
    server.experience = 300;  // marks bit 1, which combatTime owns at the base level too

    NetWriter w;
    PetLayout().WriteDelta(server, w);
    // List mask; base level: mask bit 1, combatTime 2.5; pet level: the mask again, experience 300.
    EXPECT_EQ(w.Buffer(), (std::vector<uint8_t>{0x00, 0x02, 0, 0, 0, 0, 0, 0, 0x04, 0x40, 0x02, 0xD8, 0x04}));
    NetReader r(w.Bytes());
    PetLayout().ReadDelta(copy, r);
    ASSERT_TRUE(r.Ok() && r.AtEnd());
    EXPECT_EQ(copy.combatTime.get(), 2.5);
    EXPECT_EQ(copy.experience.get(), 300);
    EXPECT_EQ(copy.level.get(), 1);  // bit 2 was not set
}

TEST(SyncLayout, TablesThatBreakTheRulesAreRefused) {
    using Levels = std::vector<NetLevel>;
    auto make = [](Levels levels) { NetLayout layout(std::move(levels), MaskOf<&TestCreature::sync>()); };
    EXPECT_THROW(
        make(Levels{
            {"Backwards", {Field<&TestCreature::level>(2, "level"), Field<&TestCreature::state>(0, "state")}, {}}}),
        std::logic_error);
    EXPECT_THROW(
        make(Levels{{"Twice", {Field<&TestCreature::state>(0, "a"), Field<&TestCreature::level>(0, "b")}, {}}}),
        std::logic_error);
    EXPECT_THROW(make(Levels{{"Beyond", {Field<&TestCreature::state>(64, "state")}, {}}}), std::logic_error);
}

TEST(SyncLayout, ATableRowAtTheWrongBitIsFound) {
    NetLayout wrong{{{"TestCreature", {Field<&TestCreature::level>(1, "level")}, {}}}, MaskOf<&TestCreature::sync>()};
    TestCreature sample;
    EXPECT_NE(wrong.CheckBits(sample), "");
}

// What a player's template keeps for the owner, as the starter classes do with their purse and bags.
std::vector<std::string> kOwnerOnly{"gold", "inventory", "experience", "storage"};

TEST(SyncLayout, AFilteredReaderGetsEverythingButWhatIsLeftOut) {
    Player server, owner, other;
    MakeRich(server);
    server._gold = 70;
    server._experience = 12;
    const NetLayout& layout = LayoutOf(server);
    std::vector<std::string> unknown;
    const net::SyncFilter leftOut = layout.FilterOf(kOwnerOnly, &unknown);
    EXPECT_TRUE(unknown.empty());

    NetWriter full, filtered;
    layout.WriteInitial(server, full);
    layout.WriteInitial(server, filtered, leftOut);
    EXPECT_LT(filtered.Size(), full.Size());
    NetReader ownerReader(full.Bytes()), otherReader(filtered.Bytes());
    layout.ReadInitial(owner, ownerReader);
    layout.ReadInitial(other, otherReader, leftOut);
    ASSERT_TRUE(ownerReader.Ok() && ownerReader.AtEnd());
    ASSERT_TRUE(otherReader.Ok() && otherReader.AtEnd());
    EXPECT_EQ(Initial(owner), Initial(server));
    EXPECT_EQ(other.gold(), 0);
    EXPECT_TRUE(other.inventory.empty());
    EXPECT_TRUE(other.storage.empty());
    EXPECT_EQ(other.guild.get().name, "Wolves");  // shared state arrives as for the owner
    EXPECT_EQ(other.tradeOfferItems.Items(), server.tradeOfferItems.Items());
    layout.ClearChanges(server);

    // A change of only what is kept for the owner gives the others nothing to send.
    server.inventory.Set(0, Stack(9));
    server._gold = 71;
    EXPECT_TRUE(layout.HasChanges(server));
    EXPECT_FALSE(layout.HasChanges(server, leftOut));
    // Mixed with shared state, the others get the shared part alone, and both copies stay in step.
    server._health = 33;
    server.quests.Add(Quest{});
    NetWriter ownerDelta, otherDelta;
    layout.WriteDelta(server, ownerDelta);
    layout.WriteDelta(server, otherDelta, leftOut);
    layout.ClearChanges(server);
    NetReader a(ownerDelta.Bytes()), b(otherDelta.Bytes());
    layout.ReadDelta(owner, a);
    layout.ReadDelta(other, b, leftOut);
    ASSERT_TRUE(a.Ok() && a.AtEnd());
    ASSERT_TRUE(b.Ok() && b.AtEnd());
    EXPECT_EQ(Initial(owner), Initial(server));
    EXPECT_EQ(other.health(), 33);
    EXPECT_EQ(other.quests.size(), server.quests.size());
    EXPECT_EQ(other.gold(), 0);

    // The owner's delta read as a filtered reader would is refused: it names what that reader is not sent.
    server._gold = 72;
    server.inventory.Set(0, Stack(8));
    NetWriter gold;
    layout.WriteDelta(server, gold);
    NetReader refused(gold.Bytes());
    layout.ReadDelta(other, refused, leftOut);
    EXPECT_FALSE(refused.Ok());
}

TEST(SyncLayout, FilterNamesResolveToBitsAndLists) {
    const NetLayout& layout = PetLayout();
    std::vector<std::string> unknown;
    const std::vector<std::string> names{"experience", "marks", "mana", "level"};
    const net::SyncFilter filter = layout.FilterOf(names, &unknown);
    // experience shares bit 1 with combatTime: the bit is left out at both levels.
    EXPECT_EQ(filter.fields, (uint64_t{1} << 1) | (uint64_t{1} << 2));
    EXPECT_EQ(filter.lists, 1u);
    EXPECT_EQ(unknown, (std::vector<std::string>{"mana"}));

    TestPet server, copy;
    server.experience = 5;
    server.state = states::kDead;
    NetWriter w;
    layout.WriteDelta(server, w, filter);
    NetReader r(w.Bytes());
    layout.ReadDelta(copy, r, filter);
    ASSERT_TRUE(r.Ok() && r.AtEnd());
    EXPECT_EQ(copy.state.get(), states::kDead);
    EXPECT_EQ(copy.experience.get(), 0);
}

}  // namespace
}  // namespace dm
