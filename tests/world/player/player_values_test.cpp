// The player's derived values: equipment and attribute bonuses on top of Entity's, the mount's speed,
// attribute points, the experience bar, the logout delay and whom a player may attack.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "player_fixture.h"
#include "world/upgrade_bonus.h"

namespace dm {
namespace {

using test::PlayerTest;
using test::TestMount;

// Field by field: the constructor's optional rune list trips a false uninitialised warning of GCC 12.
ItemSlot Slot(Item item, int32_t amount, int32_t upgrade = 0) {
    ItemSlot slot;
    slot.item = item;
    slot.amount = amount;
    slot.upgrade = upgrade;
    return slot;
}

ItemSlot Equipped(const std::string& itemName, int32_t upgrade = 0) {
    return Slot(Item(test::ItemNamed(itemName)), 1, upgrade);
}

// ---- attribute percentages ----

struct AttributeCase {
    const char* name;
    int32_t points;
    int32_t base;  // health and mana base of the level
    bool passive;  // Toughness: +50 health, not part of the base the percentage is of
    int32_t expectedHealthMax;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

class AttributeBonusTest : public PlayerTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeBonusTest, EachPointIsOnePercentOfTheLevelsBase) {
    const AttributeCase& c = GetParam();
    Player& p = SpawnPlayer("Ayla", {}, [&](Player& q) {
        q._healthMax = {c.base, 0};
        q._manaMax = {c.base, 0};
        q.strength.Assign(c.points);
        q.intelligence.Assign(c.points);
    });
    if (c.passive) AddSkill(p, "Toughness");
    EXPECT_EQ(p.healthMax(), c.expectedHealthMax);
    // Intelligence works on mana the same way; Toughness adds no mana.
    EXPECT_EQ(p.manaMax(), c.expectedHealthMax - (c.passive ? 50 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, AttributeBonusTest,
                         ::testing::Values(AttributeCase{"NoPoints", 0, 100, false, 100},
                                           AttributeCase{"ThreePointsOfAThousand", 3, 1000, false, 1030},
                                           // 1.5 and 2.5 round to the even neighbour.
                                           AttributeCase{"HalfRoundsUpToEven", 1, 150, false, 152},
                                           AttributeCase{"HalfRoundsDownToEven", 1, 250, false, 252},
                                           AttributeCase{"PercentageIgnoresPassiveBonus", 10, 200, true,
                                                         200 + 20 + 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- equipment ----

TEST_F(PlayerTest, EquipmentBonusesAddToEveryValue) {
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) {
        q._damage = {7, 0};
        q._defense = {3, 0};
        q._blockChance = {0.1f, 0};
        q._criticalChance = {0.2f, 0};
    });
    p.equipment.Add(Equipped("Helmet"));
    p.equipment.Add(ItemSlot());                                // empty slot
    p.equipment.Add(Equipped("Pebble"));                        // not equipment
    p.equipment.Add(Slot(Item(), 1));                           // an item of no known definition
    p.equipment.Add(Slot(Item(test::ItemNamed("Helmet")), 0));  // amount 0 is empty
    EXPECT_EQ(p.healthMax(), 1000 + 20);
    EXPECT_EQ(p.manaMax(), 100 + 10);
    EXPECT_EQ(p.damage(), 7 + 50);
    EXPECT_EQ(p.defense(), 3 + 30);
    EXPECT_FLOAT_EQ(p.blockChance(), 0.15f);
    EXPECT_FLOAT_EQ(p.criticalChance(), 0.3f);
}

TEST_F(PlayerTest, EquipmentBonusesFollowEveryChangeOfTheEquipment) {
    // The totals are summed once per change of the list: each change must show at the next read.
    Player& p = SpawnPlayer("Ayla");
    const int32_t bare = p.healthMax();
    const float bareBlock = p.blockChance();
    p.equipment.Add(Equipped("Helmet"));
    EXPECT_EQ(p.healthMax(), bare + 20);
    EXPECT_FLOAT_EQ(p.blockChance(), bareBlock + 0.05f);
    p.equipment.Set(0, ItemSlot());
    EXPECT_EQ(p.healthMax(), bare);
    p.equipment.Insert(0, Equipped("Helmet"));
    EXPECT_EQ(p.manaMax(), SpawnPlayer("Bo").manaMax() + 10);
    p.equipment.RemoveAt(0);
    EXPECT_EQ(p.healthMax(), bare);
    p.equipment.Add(Equipped("Helmet"));
    p.equipment.Add(Equipped("Helmet"));
    EXPECT_EQ(p.healthMax(), bare + 40);
    p.equipment.Clear();
    EXPECT_EQ(p.healthMax(), bare);
    EXPECT_FLOAT_EQ(p.criticalChance(), SpawnPlayer("Cy").criticalChance());
}

class UpgradeBonusTest : public PlayerTest {
protected:
    // 10 % on damage, 25 % on defense once a slot is upgraded.
    UpgradeBonusTest() {
        ItemSlot::SetUpgradeBonusFunction([](const ItemSlot&, int32_t kind) { return kind == 2 ? 10 : 25; });
    }
    ~UpgradeBonusTest() override { ItemSlot::SetUpgradeBonusFunction(nullptr); }
};

TEST_F(UpgradeBonusTest, OnlyUpgradedSlotsAddTheTruncatedPercentage) {
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) {
        q._damage = {0, 0};
        q._defense = {0, 0};
    });
    p.equipment.Add(Equipped("Helmet"));
    EXPECT_EQ(p.damage(), 50);
    EXPECT_EQ(p.defense(), 30);
    p.equipment.Set(0, Equipped("Helmet", 1));
    // 50 / 100 x 10 = 5; 30 / 100 x 25 = 7.5, truncated to 7.
    EXPECT_EQ(p.damage(), 55);
    EXPECT_EQ(p.defense(), 37);
}

// ---- the upgrade bonus of the rune table ----

struct RuneBonusCase {
    const char* name;
    int32_t upgrade;
    std::optional<std::vector<int32_t>> sockets;
    int32_t runeID;
    int32_t expected;
};

void PrintTo(const RuneBonusCase& c, std::ostream* os) { *os << c.name; }

class RuneBonusTest : public ::testing::TestWithParam<RuneBonusCase> {};

// Rune 1 (defense) gives 5, 12, 20, ...; rune 2 (damage) 10, 25, 45, ...
UpgradeSettings TwoRunes() {
    UpgradeSettings settings;
    settings.runes.push_back({"Defense", {}, {5, 12, 20, 30, 40, 50, 60}, "defense"});
    settings.runes.push_back({"Damage", {}, {10, 25, 45, 70, 100, 130, 160}, "damage"});
    return settings;
}

TEST_P(RuneBonusTest, CountsTheRunesOfTheKindAmongTheUsedSockets) {
    const RuneBonusCase& c = GetParam();
    ItemSlot slot = Slot(Item(), 1, c.upgrade);  // the bonus reads only the slot's upgrade data
    slot.upgradeIND = c.sockets;
    EXPECT_EQ(EquipmentUpgradeBonus(TwoRunes(), slot, c.runeID), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuneBonusTest,
    ::testing::Values(RuneBonusCase{"NotUpgraded", 0, std::vector<int32_t>(7, 2), 2, 0},
                      RuneBonusCase{"OneDamageRune", 1, std::vector<int32_t>{2, 0, 0, 0, 0, 0, 0}, 2, 10},
                      RuneBonusCase{"TwoDamageRunes", 3, std::vector<int32_t>{2, 1, 2, 0, 0, 0, 0}, 2, 25},
                      RuneBonusCase{"TheOtherKindAmongThem", 3, std::vector<int32_t>{2, 1, 2, 0, 0, 0, 0}, 1, 5},
                      RuneBonusCase{"NoneOfTheKind", 2, std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0}, 2, 0},
                      RuneBonusCase{"SocketsBeyondTheUpgradeDoNotCount", 1, std::vector<int32_t>{1, 2, 2, 0, 0, 0, 0}, 2, 0},
                      RuneBonusCase{"AllSevenSockets", 7, std::vector<int32_t>(7, 2), 2, 160},
                      RuneBonusCase{"AnUnknownKind", 2, std::vector<int32_t>{3, 3, 0, 0, 0, 0, 0}, 3, 0},
                      RuneBonusCase{"ANegativeKind", 2, std::vector<int32_t>{2, 2, 0, 0, 0, 0, 0}, -1, 0},
                      RuneBonusCase{"NoIndexArray", 2, std::nullopt, 2, 0},
                      RuneBonusCase{"AShortIndexArray", 4, std::vector<int32_t>{2, 2}, 2, 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, TheSceneRuneTableFeedsDamageAndDefense) {
    UseUpgradeSettings(std::make_shared<UpgradeSettings>(TwoRunes()));
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) {
        q._damage = {0, 0};
        q._defense = {0, 0};
    });
    ItemSlot helmet = Equipped("Helmet", 3);
    helmet.upgradeIND = std::vector<int32_t>{2, 2, 1, 0, 0, 0, 0};
    p.equipment.Add(helmet);
    // Damage 50 with two damage runes: 50 + trunc(50 / 100 x 25); defense 30 with one: 30 + trunc(1.5).
    EXPECT_EQ(p.damage(), 50 + 12);
    EXPECT_EQ(p.defense(), 30 + 1);
    UseUpgradeSettings(nullptr);
    EXPECT_EQ(p.damage(), 50);
    EXPECT_EQ(p.defense(), 30);
}

// The default table holds only the extraction rune: no slot gets a bonus from it.
TEST_F(PlayerTest, TheDefaultRuneTableAddsNothing) {
    UseUpgradeSettings(std::make_shared<UpgradeSettings>());
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) { q._damage = {0, 0}; });
    ItemSlot helmet = Equipped("Helmet", 2);
    helmet.upgradeIND = std::vector<int32_t>{2, 2, 0, 0, 0, 0, 0};
    p.equipment.Add(helmet);
    EXPECT_EQ(p.damage(), 50);
    UseUpgradeSettings(nullptr);
}

TEST_F(PlayerTest, EquipmentChangesShowAtTheNextRead) {
    Player& p = SpawnPlayer("Ayla");
    AddSkill(p, "Toughness");
    p.equipment.Add(ItemSlot());
    EXPECT_EQ(p.healthMax(), 1000 + 50);
    p.equipment.Set(0, Equipped("Helmet"));
    EXPECT_EQ(p.healthMax(), 1000 + 50 + 20);
    p.equipment.Set(0, ItemSlot());
    EXPECT_EQ(p.healthMax(), 1000 + 50);
}

TEST_F(PlayerTest, WithoutAnUpgradeFeatureUpgradesAddNothing) {
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) { q._damage = {0, 0}; });
    p.equipment.Add(Equipped("Helmet", 5));
    EXPECT_EQ(p.damage(), 50);
}

// ---- mounts ----

TEST_F(PlayerTest, ALivingMountGivesItsSpeed) {
    Player& p = SpawnPlayer("Ayla");
    TestMount& horse = h.Spawn<TestMount>({1, 0, 0});
    horse._speed = {12, 0};
    horse._health.Assign(50);
    EXPECT_FALSE(p.IsMounted());
    EXPECT_FLOAT_EQ(p.speed(), 5);

    p._activeMount = horse.id();
    EXPECT_TRUE(p.IsMounted());
    EXPECT_FLOAT_EQ(p.speed(), 12);
    h.Step();
    EXPECT_FLOAT_EQ(p.agent.speed(), 12);  // the agent walks at the mount's pace

    horse.SetHealth(0);
    EXPECT_FALSE(p.IsMounted());
    EXPECT_FLOAT_EQ(p.speed(), 5);

    horse.SetHealth(50);
    h.objects.Destroy(horse.id());
    h.Step();
    EXPECT_FALSE(p.IsMounted());
    EXPECT_FLOAT_EQ(p.speed(), 5);
}

// ---- small derived values ----

struct SpendableCase {
    int32_t level, strength, intelligence;
    int64_t expected;
};

TEST_F(PlayerTest, AttributesSpendableAreTwoPerLevelLessThoseSpent) {
    Player& p = SpawnPlayer("Ayla");
    for (const SpendableCase& c : {SpendableCase{1, 0, 0, 2}, SpendableCase{3, 4, 1, 1}, SpendableCase{3, 3, 3, 0},
                                   SpendableCase{2, 5, 0, -1}}) {
        p.level = c.level;
        p.strength = c.strength;
        p.intelligence = c.intelligence;
        EXPECT_EQ(p.AttributesSpendable(), c.expected) << "level " << c.level;
    }
}

TEST_F(PlayerTest, ExperiencePercentIsTheShareOfTheLevelsNeed) {
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) { q.level.Assign(2); });
    EXPECT_FLOAT_EQ(p.ExperiencePercent(), 0);
    p._experience = 55;
    EXPECT_FLOAT_EQ(p.ExperiencePercent(), 0.5f);  // 55 of 110
}

TEST_F(PlayerTest, LogoutWaitsForTheCombatDelay) {
    Player& p = SpawnPlayer("Ayla");
    Monster& wolf = SpawnMonster({2, 0, 0});
    h.StepFor(10);
    EXPECT_DOUBLE_EQ(p.remainingLogoutTime(), 0);
    p.DealDamageAt(wolf, 1);
    EXPECT_NEAR(p.remainingLogoutTime(), 5, 1e-9);
    h.StepFor(2);
    EXPECT_NEAR(p.remainingLogoutTime(), 3, 1e-6);
    h.StepFor(3.1);
    EXPECT_DOUBLE_EQ(p.remainingLogoutTime(), 0);
}

// ---- whom a player may attack ----

TEST_F(PlayerTest, PlayersAttackMonstersAndPlayersButNotTheirMount) {
    Player& p = SpawnPlayer("Ayla");
    Player& other = SpawnPlayer("Bram", {2, 0, 0});
    Monster& wolf = SpawnMonster({-2, 0, 0});
    TestMount& horse = h.Spawn<TestMount>({0, 0, 2});
    horse._health.Assign(1);
    EXPECT_TRUE(p.CanAttack(wolf));
    EXPECT_TRUE(p.CanAttack(other));
    EXPECT_FALSE(p.CanAttack(horse));  // neither a monster nor a player
    EXPECT_FALSE(p.CanAttack(p));
    // Another player's own mount is not protected by that player's rule.
    other._activeMount = wolf.id();
    EXPECT_FALSE(other.CanAttack(wolf));
    EXPECT_TRUE(p.CanAttack(wolf));
    // The Entity rule still holds: nobody fights in a safe zone.
    wolf.inSafeZone = true;
    EXPECT_FALSE(p.CanAttack(wolf));
}

}  // namespace
}  // namespace dm
