// A monster's death: gold and item loot, the corpse time, the respawn at home, and removal for good.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "monster_fixture.h"

namespace dm {
namespace {

using test::MonsterTest;
using test::TestMonster;
using test::TestPrey;

// Throws when the registry or the item is missing, so a gap in the fixture content shows up by
// name instead of as a null dereference.
const ScriptableItem& ItemNamed(const std::string& name) {
    const auto* registry = ScriptableItem::dict();
    const ScriptableItem* item = registry ? registry->FindByName(name) : nullptr;
    if (!item) throw std::runtime_error("fixture item missing: " + name);
    return *item;
}

// The upper hole bound is exclusive, so the defaults give one to six holes. The item is referred
// to by name and not looked up here, which lets a test pass a name like "Ghost" that no item has.
ItemDropChance Drop(const char* item, float probability, int32_t minHoles = 1,
                    int32_t maxHoles = kMaxUpgrade) {
    ItemDropChance d;
    d.item = DefinitionRef<ScriptableItem>(item);
    d.probability = probability;
    d.minAmountHolesForUpgrade = minHoles;
    d.maxAmountHolesForUpgrade = maxHoles;
    return d;
}

// Kills the monster again and again (without waiting for its respawn) and hands each loot to `look`.
void RollManyLoots(TestMonster& m, int times, const std::function<void(const TestMonster&)>& look) {
    // OnDeath is called directly, without health, state or clock taking part. Gold and inventory
    // are emptied first, so what `look` sees belongs to this one death; it has to read the loot
    // before the next round clears it.
    for (int i = 0; i < times; ++i) {
        m.SetGold(0);
        m.inventory.Clear();
        m.OnDeath();
        look(m);
    }
}

// ---- gold ----

struct GoldCase {
    const char* name;
    // `max` is exclusive, except that equal bounds give that one amount.
    int32_t min, max;
    std::set<int64_t> expected;  // every amount that may come, each of which does come in 2000 deaths
    friend void PrintTo(const GoldCase& c, std::ostream* os) { *os << c.name; }
};

class LootGoldTest : public MonsterTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(LootGoldTest, GoldLiesFromTheMinimumUpToButNotIncludingTheMaximum) {
    const GoldCase& c = GetParam();
    TestMonster& monster = SpawnMonster({}, [&](TestMonster& m) {
        m.lootGoldMin = c.min;
        m.lootGoldMax = c.max;
    });
    // Comparing whole sets checks both directions: nothing outside the range came, and nothing
    // inside it was missed. If ten amounts come evenly, one given amount stays away for 2000
    // deaths with a chance of 0.9^2000, below 10^-90.
    std::set<int64_t> seen;
    RollManyLoots(monster, 2000, [&](const TestMonster& m) { seen.insert(m.gold()); });
    EXPECT_EQ(seen, c.expected);
}

// The negative case would roll -5 to -3, and the monster ends with 0 gold in each of its deaths.
INSTANTIATE_TEST_SUITE_P(
    Bounds, LootGoldTest,
    ::testing::Values(GoldCase{"DefaultsNeverGiveTen", 0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      GoldCase{"EqualBoundsGiveTheMinimum", 5, 5, {5}},
                      GoldCase{"AOneWideRangeGivesItsMinimum", 3, 4, {3}},
                      GoldCase{"LargeAmounts", 1000, 1003, {1000, 1001, 1002}},
                      GoldCase{"NegativeGoldIsNone", -5, -2, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- items ----

TEST_F(MonsterTest, AChanceOfOneAlwaysDropsOneUnitAndAChanceOfZeroNever) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) {
        // The impossible drop stands between two certain ones, so the test also shows that a
        // failed roll does not end the list.
        m.dropChances = {Drop("Fang", 1.0f), Drop("Pelt", 0.0f), Drop("Fang", 1.0f)};
    });
    const int32_t fang = ItemNamed("Fang").Hash();
    RollManyLoots(monster, 1000, [&](const TestMonster& m) {
        // A failing ASSERT leaves only this lambda; the remaining deaths are still rolled.
        ASSERT_EQ(m.inventory.Count(), 2);  // two drops of one item: two slots
        for (const ItemSlot& slot : m.inventory) {
            EXPECT_EQ(slot.item.hash, fang);
            EXPECT_EQ(slot.amount, 1);
            EXPECT_EQ(slot.upgrade, 0);
            EXPECT_EQ(slot.upgradeIND, std::vector<int32_t>(7, 0));
        }
    });
}

// Each death adds 0 or 1, so 1000 are expected with a standard deviation of about 22. The bounds
// lie 150 away, more than six deviations, which makes a chance failure very unlikely.
TEST_F(MonsterTest, AnEvenChanceDropsAboutHalfTheTime) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.dropChances = {Drop("Pelt", 0.5f)}; });
    int drops = 0;
    RollManyLoots(monster, 2000, [&](const TestMonster& m) { drops += m.inventory.Count(); });
    EXPECT_GT(drops, 850);
    EXPECT_LT(drops, 1150);
}

struct HolesCase {
    const char* name;
    // With -1 the field is not written at all, so the value comes from ItemDropChance itself.
    int32_t min, max;  // -1: the drop's defaults
    std::set<int32_t> expected;  // every count that may come, each of which does come in 2000 deaths
    friend void PrintTo(const HolesCase& c, std::ostream* os) { *os << c.name; }
};

class LootHolesTest : public MonsterTest, public ::testing::WithParamInterface<HolesCase> {};

TEST_P(LootHolesTest, HolesLieFromTheMinimumUpToButNotIncludingTheMaximum) {
    const HolesCase& c = GetParam();
    TestMonster& monster = SpawnMonster({}, [&](TestMonster& m) {
        // Built by hand instead of with Drop(), whose own default arguments would hide the
        // defaults of the struct that the first case is about.
        ItemDropChance drop;
        drop.item = DefinitionRef<ScriptableItem>("Fang");
        drop.probability = 1;
        if (c.min != -1) drop.minAmountHolesForUpgrade = c.min;
        if (c.max != -1) drop.maxAmountHolesForUpgrade = c.max;
        m.dropChances = {drop};
    });
    std::set<int32_t> seen;
    RollManyLoots(monster, 2000, [&](const TestMonster& m) {
        // Makes sure that a slot exists before index 0 is read.
        ASSERT_EQ(m.inventory.Count(), 1);
        seen.insert(m.inventory[0].upgradeHoles);
    });
    EXPECT_EQ(seen, c.expected);
}

// As with gold, the maximum itself is left out: 0 and 2 give none or one, and seven holes need an
// upper bound of 8. Equal bounds of 3 give 3.
INSTANTIATE_TEST_SUITE_P(Bounds, LootHolesTest,
                         ::testing::Values(HolesCase{"DefaultsGiveOneToSixNeverSeven", -1, -1, {1, 2, 3, 4, 5, 6}},
                                           HolesCase{"EqualBoundsGiveTheMinimum", 3, 3, {3}},
                                           HolesCase{"NoneOrOne", 0, 2, {0, 1}},
                                           HolesCase{"AllSevenNeedsEight", 7, 8, {7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterTest, ADropNamingNoItemIsLoggedAndSkipped) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.dropChances = {Drop("Ghost", 1), Drop("Pelt", 1)}; });
    // The capture has to exist before the death, since the message is written while the loot is
    // rolled.
    log::LogCapture capture;
    monster.OnDeath();
    // The missing item comes first in the list, so finding the Pelt shows that the drops after it
    // are still rolled.
    ASSERT_EQ(monster.inventory.Count(), 1);
    EXPECT_EQ(monster.inventory[0].item.hash, ItemNamed("Pelt").Hash());
    EXPECT_TRUE(capture.Contains("Wolf: drop 'Ghost' names no item"));
}

// ---- has loot ----

TEST_F(MonsterTest, HasLootWhileGoldOrSomeSlotWithAnAmountRemains) {
    struct Case {
        const char* name;
        int64_t gold;
        std::vector<int32_t> amounts;
        bool hasLoot;
    } cases[] = {
        {"nothing", 0, {}, false},
        {"gold only", 3, {}, true},
        {"one item", 0, {1}, true},
        {"only emptied slots", 0, {0, 0}, false},
        {"an emptied slot and a full one", 0, {0, 2}, true},
    };
    // One monster serves all the cases, so gold and inventory are set anew in each round.
    TestMonster& monster = SpawnMonster();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monster.SetGold(c.gold);
        monster.inventory.Clear();
        // An amount of 0 still adds a slot, as looting leaves behind. HasLoot must therefore look
        // at the amounts and not at the number of slots: {0, 0} is no loot, {0, 2} is.
        for (int32_t amount : c.amounts) monster.inventory.Add(ItemSlot(Item(ItemNamed("Fang")), amount));
        EXPECT_EQ(monster.HasLoot(), c.hasLoot);
    }
}

// ---- the corpse and the respawn ----

class CorpseTest : public MonsterTest {
protected:
    // Home is {5, 0, 5}. Gold of 4 to 8 and a certain Fang mean that there is loot after every
    // death, so an empty monster later can only have been cleared. Mana recovery is off so that a
    // mana value set by a test stays as it was.
    TestMonster& KillableWolf(bool respawn) {
        return SpawnMonster({5, 0, 5}, [&](TestMonster& m) {
            m._healthMax = {40, 0};
            m._manaMax = {100, 0};
            m.manaRecovery = false;
            m.deathTime = 3;
            m.respawnTime = 2;
            m.respawn = respawn;
            m.lootGoldMin = 4;
            m.lootGoldMax = 9;
            m.dropChances = {Drop("Fang", 1)};
        });
    }
};

TEST_F(CorpseTest, TheCorpseLiesForTheDeathTimeIsHiddenAndComesBackHomeWholeAndEmpty) {
    TestMonster& monster = KillableWolf(true);
    TestPrey& hunter = SpawnPrey({6, 0, 5});
    monster.Warp({9, 0, 5});  // killed away from home
    monster.SetMana(30);
    // 1000 is far above the 40 health; the state turns to dead in the step that follows.
    hunter.DealDamageAt(monster, 1000);
    h.Step();
    ASSERT_EQ(monster.state(), states::kDead);
    const double died = h.clock.Now();
    EXPECT_DOUBLE_EQ(monster.deathTimeEnd, died + 3);
    // The respawn time starts when the death time ends, so the monster is back 3 + 2 = 5 seconds
    // after it died.
    EXPECT_DOUBLE_EQ(monster.respawnTimeEnd, died + 3 + 2);
    EXPECT_TRUE(monster.HasLoot());
    EXPECT_EQ(monster.target(), nullptr);

    ASSERT_TRUE(StepUntil([&] { return monster.IsHidden(); }, 4));
    EXPECT_NEAR(h.clock.Now(), died + 3, 0.03);
    // Hiding the corpse does not change the state; the monster stays dead until the respawn.
    EXPECT_EQ(monster.state(), states::kDead);

    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kIdle; }, 3));
    EXPECT_NEAR(h.clock.Now(), died + 5, 0.03);
    EXPECT_FALSE(monster.IsHidden());
    EXPECT_EQ(monster.health(), 40);
    EXPECT_EQ(monster.mana(), 30);  // mana is not restored
    EXPECT_EQ(monster.gold(), 0);   // nobody looted, yet nothing is left
    EXPECT_TRUE(monster.inventory.empty());
    EXPECT_NEAR(monster.position().x, 5, 0.05);
    EXPECT_NEAR(monster.position().z, 5, 0.05);
}

TEST_F(CorpseTest, WithoutRespawnTheCorpseIsRemovedForGoodAfterTheDeathTime) {
    TestMonster& monster = KillableWolf(false);
    // Kept before the death, because the monster must not be touched through its reference once
    // the world has removed it. The lookups below go by id.
    const ObjectId id = monster.id();
    monster.SetHealth(0);
    h.Step();
    ASSERT_EQ(monster.state(), states::kDead);
    // At 2.9 seconds the corpse must still lie there; 0.2 more pass the death time of 3.
    h.StepFor(2.9);
    ASSERT_NE(h.world.FindEntity(id), nullptr);
    EXPECT_FALSE(monster.IsHidden());
    h.StepFor(0.2);
    EXPECT_EQ(h.world.FindEntity(id), nullptr);
    // Well past the 5 seconds at which a respawning monster would be back.
    h.StepFor(10);
    EXPECT_EQ(h.world.FindEntity(id), nullptr);
}

// Counters at namespace scope, because the hooks below capture nothing and may be called after the
// test that registered them has ended.
int entityDeathHooks = 0, monsterDeathHooks = 0;
bool lootRolledBeforeTheMonsterHooks = false;

TEST_F(CorpseTest, DeathRunsTheEntityStepsThenTheLootThenTheMonsterHooks) {
    Hooks().Register<Entity>("Entity", "OnDeath_", "OnDeath_MonsterTestCounter", [](Entity& e) {
        // The hook is registered for Entity, so other kinds of entities are filtered out to keep
        // the two counters comparable.
        if (dynamic_cast<Monster*>(&e)) ++entityDeathHooks;
    });
    Hooks().Register<Monster>("Monster", "OnDeath_", "OnDeath_MonsterTestLootCheck", [](Monster& m) {
        ++monsterDeathHooks;
        // The monster counter is already raised here, so the two are equal only if the entity hook
        // ran earlier in the same death: 1 and 1. In the opposite order it would be 0 and 1, and
        // the flag would be false.
        lootRolledBeforeTheMonsterHooks = m.HasLoot() && entityDeathHooks == monsterDeathHooks;
    });
    TestMonster& monster = KillableWolf(true);
    // Reset right before the kill, so that only this death is counted.
    entityDeathHooks = monsterDeathHooks = 0;
    monster.SetHealth(0);
    h.Step();
    EXPECT_EQ(entityDeathHooks, 1);
    EXPECT_EQ(monsterDeathHooks, 1);
    EXPECT_TRUE(lootRolledBeforeTheMonsterHooks);
}

}  // namespace
}  // namespace dm
