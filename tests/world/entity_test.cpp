/*
 * Checks the rules of Entity: damage, stuns, buffs and cached bonuses, casting, death and revival,
 * and who may attack whom. A fixture builds a world from a few skills held in memory, spawns
 * entities with known base values, and the tests then call the entity directly or step the
 * harness's manual clock, so times and sums come out exact or within a frame or two. Two hooks
 * report through variables at namespace scope, which outlive a single test and so are reset just
 * before the action they measure. Most expected numbers follow from the fixture skills and the
 * bases set when an entity is made.
 */
#include "world/entity.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <ostream>

#include "content/skill_records.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "support/server_harness.h"
#include "world_test_kinds.h"

namespace dm {
namespace {

using test::ServerHarness;
using test::TestEntity;

// The expected numbers below are worked out from these values, so a change here changes them too.
// The buff time of Haste grows with its level: 5 s at level 1, 5 + 5 = 10 s at level 2.
const std::map<std::string, std::string> kFixtureContent = {
    {"skills/Slash.json",
     R"({"kind": "TestDamageSkill", "castTime": 1, "manaCosts": 10, "cooldown": 2, "damage": 0, "learnDefault": true})"},
    {"skills/Toughness.json", R"({"kind": "TestPassiveSkill", "bonusHealthMax": 50, "bonusDefense": 5})"},
    {"skills/Blessing.json",
     R"({"kind": "TestBuffSkill", "bonusHealthMax": 100, "bonusHealthPercentPerSecond": 0.1, "buffTime": 10})"},
    {"skills/Haste.json", R"({"kind": "TestBuffSkill", "bonusSpeed": 2, "buffTime": {"baseValue": 5, "bonusPerLevel": 5}})"},
};

// Searches the current dictionary at each call, so it follows a change of content. A missing name
// throws with that name instead of handing a null definition to the test.
const ScriptableSkill& SkillNamed(const std::string& name) {
    const auto* registry = ScriptableSkill::dict();
    const ScriptableSkill* skill = registry ? registry->FindByName(name) : nullptr;
    if (!skill) throw std::runtime_error("fixture skill missing: " + name);
    return *skill;
}

// The cast to a reference throws std::bad_cast when the named skill is no buff, as with Toughness,
// so a wrong name cannot slip through as null.
const BuffSkill& BuffNamed(const std::string& name) { return dynamic_cast<const BuffSkill&>(SkillNamed(name)); }

class EntityTest : public ::testing::Test {
protected:
    // The default roles are those of a dedicated server; a derived fixture passes others to get a
    // host.
    explicit EntityTest(GameWorld::Roles roles = {true, false}) : h(test::MemoryContent(kFixtureContent), roles) {}

    // Each base is a pair of the value at level 1 and the growth per level, so a growth of 0 keeps
    // the maximum fixed. The maxima have to be set before health and mana, because the setters
    // clamp to the current maximum.
    TestEntity& Make(Vector3 at = {}, int32_t healthMax = 1000) {
        TestEntity& e = h.Spawn<TestEntity>(at);
        e._healthMax = {healthMax, 0};
        e.SetHealth(healthMax);
        e._manaMax = {100, 0};
        e.SetMana(100);
        return e;
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own world, clock and
    // random source with the same seed. The world owns the spawned entities; references from Make
    // hold only as long as it keeps them.
    ServerHarness h;
};

// ---- the damage rule ----

struct DamageCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // characters GoogleTest accepts there.
    const char* name;
    int32_t amount;
    int32_t victimDefense;
    // Block and critical chances are shares from 0 to 1. The cases use only the two ends, so the
    // random draw does not decide the outcome.
    float victimBlock;
    float attackerCrit;
    bool invincible;
    int32_t dealt;
    DamageType type;
};

// What the hook saw of the latest hit. The count is there to show that one hit runs the hook
// exactly once.
struct HitRecord {
    int calls = 0;
    int32_t raw = 0, dealt = 0;
    DamageType type = DamageType::Normal;
};
// At namespace scope because the hook is registered for the whole suite and captures nothing, so
// it has no fixture to write to.
HitRecord lastHit;

class DamageRuleTest : public EntityTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // Runs once before the first case, so the recorder is registered a single time and not again
    // for each parameter.
    static void SetUpTestSuite() {
        Hooks().Register<Entity, Entity&, int32_t, int32_t, DamageType>(
            "Entity", "DealDamageAt_", "DealDamageAt_TestRecorder",
            [](Entity&, Entity&, int32_t raw, int32_t dealt, DamageType type) {
                // The right side is evaluated before the assignment, so the old count is read and
                // raised by one while the other fields are replaced.
                lastHit = {lastHit.calls + 1, raw, dealt, type};
            });
    }
};

// Defense is subtracted first with a floor of 1, and a critical hit doubles what is left: 100
// against 30 gives 70, doubled 140, and the victim ends at 860. With 10 against 50 the floor gives
// 1, doubled 2. A block wins over a certain critical hit, and an invincible victim reports a
// normal hit of 0.
TEST_P(DamageRuleTest, DefenseBlockCriticalAndInvincible) {
    const DamageCase& c = GetParam();
    TestEntity& attacker = Make({0, 0, 0});
    TestEntity& victim = Make({1, 0, 0});
    victim._defense = {c.victimDefense, 0};
    victim._blockChance = {c.victimBlock, 0};
    victim.invincible = c.invincible;
    attacker._criticalChance = {c.attackerCrit, 0};
    // A time other than zero, set after both have spawned, so a combat time that was not written
    // by the hit cannot match by chance.
    h.clock.Set(42.5);
    lastHit = {};

    attacker.DealDamageAt(victim, c.amount);

    EXPECT_EQ(victim.health(), 1000 - c.dealt);
    EXPECT_EQ(lastHit.calls, 1);
    // The hook gets the amount as passed in, before defense, block or doubling, next to what was
    // really taken.
    EXPECT_EQ(lastHit.raw, c.amount);
    EXPECT_EQ(lastHit.dealt, c.dealt);
    EXPECT_EQ(lastHit.type, c.type);
    // Every hit, blocked or against the invincible, puts both sides in combat.
    EXPECT_DOUBLE_EQ(attacker.lastCombatTime.get(), 42.5);
    EXPECT_DOUBLE_EQ(victim.lastCombatTime.get(), 42.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageRuleTest,
    ::testing::Values(DamageCase{"DefenseFloorIsOne", 10, 50, 0, 0, false, 1, DamageType::Normal},
                      DamageCase{"CriticalDoublesTheFloor", 10, 50, 0, 1, false, 2, DamageType::Crit},
                      DamageCase{"DefenseSubtracted", 100, 30, 0, 0, false, 70, DamageType::Normal},
                      DamageCase{"DefenseBeforeDoubling", 100, 30, 0, 1, false, 140, DamageType::Crit},
                      DamageCase{"BlockDealsNothing", 100, 30, 1, 1, false, 0, DamageType::Block},
                      DamageCase{"InvincibleLosesNothing", 100, 0, 0, 1, true, 0, DamageType::Normal}),
    [](const auto& info) { return std::string(info.param.name); });

// With no defense each unblocked hit of 1 takes exactly 1, so the health lost counts the hits that
// got through. The large maximum keeps both victims alive for all 500 hits, and no frame runs, so
// recovery cannot disturb the count.
TEST_F(EntityTest, BlockChanceZeroNeverBlocksAndOneAlwaysBlocks) {
    TestEntity& attacker = Make();
    TestEntity& never = Make({1, 0, 0}, 1'000'000);
    TestEntity& always = Make({2, 0, 0}, 1'000'000);
    never._defense = {0, 0};
    always._blockChance = {1, 0};
    for (int i = 0; i < 500; ++i) {
        attacker.DealDamageAt(never, 1);
        attacker.DealDamageAt(always, 1);
    }
    EXPECT_EQ(never.health(), 1'000'000 - 500);
    EXPECT_EQ(always.health(), 1'000'000);
}

TEST_F(EntityTest, AStunIsNeverShortened) {
    TestEntity& attacker = Make();
    TestEntity& victim = Make({1, 0, 0});
    h.clock.Set(100);
    victim.stunTimeEnd = 105;
    // The last two arguments are the stun chance and its length. A stun of 2 s from time 100 would
    // end at 102, before the running 105, so the later end stays.
    attacker.DealDamageAt(victim, 5, 1.0f, 2.0f);
    EXPECT_DOUBLE_EQ(victim.stunTimeEnd, 105);
    // This one ends at 100 + 8 = 108, later than 105, so it replaces the old end.
    attacker.DealDamageAt(victim, 5, 1.0f, 8.0f);
    EXPECT_DOUBLE_EQ(victim.stunTimeEnd, 108);
    attacker.DealDamageAt(victim, 5, 0.0f, 50.0f);  // a stun chance of 0 never stuns
    EXPECT_DOUBLE_EQ(victim.stunTimeEnd, 108);
}

// Both ends are tried: a hit far above 50 stops at 0, and setting 500 stops at the maximum of 50.
// Mana and gold have the same floor of 0.
TEST_F(EntityTest, HealthNeverLeavesItsRange) {
    TestEntity& attacker = Make();
    TestEntity& victim = Make({1, 0, 0}, 50);
    victim._defense = {0, 0};
    attacker.DealDamageAt(victim, 1'000'000);
    EXPECT_EQ(victim.health(), 0);
    victim.SetHealth(500);
    EXPECT_EQ(victim.health(), 50);
    victim.SetMana(-3);
    EXPECT_EQ(victim.mana(), 0);
    victim.SetGold(-10);
    EXPECT_EQ(victim.gold(), 0);
}

TEST_F(EntityTest, ARevivalAtTheLimitOfHealthStopsThere) {
    // The largest int32 rounds up to 2^31 in single precision, one beyond the range.
    TestEntity& giant = Make({}, std::numeric_limits<int32_t>::max());
    giant.SetHealth(0);
    giant.Revive(1.0f);
    EXPECT_EQ(giant.health(), std::numeric_limits<int32_t>::max());
    giant.SetHealth(0);
    h.world.respawn().healthValue = 1.0f;
    // The second way to revive takes its share from the world's respawn settings instead of an
    // argument, and has to stop at the same limit.
    giant.TovRevive();
    EXPECT_EQ(giant.health(), std::numeric_limits<int32_t>::max());
}

// ---- damage popups on a host ----

class HostEntityTest : public EntityTest {
protected:
    HostEntityTest() : EntityTest({true, true}) {}
};

// The three hits are told apart by their order in the list. The first shows 0 because the victim
// is invincible, the second 25 doubled to 50, and in the third the block wins though the critical
// chance is still 1.
TEST_F(HostEntityTest, HitsShowPopupsWithTheirTexts) {
    TestEntity& attacker = Make();
    TestEntity& victim = Make({3, 0, 4});
    victim.damagePopupTemplate = "DamagePopup";
    victim._defense = {0, 0};
    victim.invincible = true;
    attacker.DealDamageAt(victim, 25);
    victim.invincible = false;
    attacker._criticalChance = {1, 0};
    attacker.DealDamageAt(victim, 25);
    victim._blockChance = {1, 0};
    attacker.DealDamageAt(victim, 25);

    auto& popups = h.world.damagePopups();
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[0].text, "0");
    EXPECT_EQ(popups[1].text, "50 Crit!");
    EXPECT_EQ(popups[2].text, "<i>Block!</i>");
    // Over the top of the hit volume, at its centre.
    EXPECT_FLOAT_EQ(popups[0].position.x, 3);
    EXPECT_FLOAT_EQ(popups[0].position.y, victim.colliderHeight);
    EXPECT_FLOAT_EQ(popups[0].position.z, 4);
}

TEST_F(EntityTest, ADedicatedServerShowsNoPopups) {
    TestEntity& attacker = Make();
    TestEntity& victim = Make({1, 0, 0});
    // The template is set so that the missing popup is due to the world's roles and not to an
    // entity that has none to show.
    victim.damagePopupTemplate = "DamagePopup";
    attacker.DealDamageAt(victim, 25);
    EXPECT_TRUE(h.world.damagePopups().empty());
}

// ---- derived values, buffs and recovery ----

TEST_F(EntityTest, PassivesCountOnlyWhileLearnedAndBuffsWhileActive) {
    TestEntity& e = Make({}, 100);
    e._defense = {3, 0};
    Skill passive(SkillNamed("Toughness"), h.clock.Now());
    // The case rests on this: a skill record made from a definition without learnDefault starts at
    // level 0, which means not learned.
    ASSERT_EQ(passive.level, 0);
    e.skills.Add(passive);
    EXPECT_EQ(e.healthMax(), 100);
    EXPECT_EQ(e.defense(), 3);

    passive.level = 1;
    // The change to the local record reaches the entity only through Set, which also has to make
    // the next read sum the bonuses again: 100 + 50 health and 3 + 5 defense.
    e.skills.Set(0, passive);
    EXPECT_EQ(e.healthMax(), 150);
    EXPECT_EQ(e.defense(), 8);

    e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
    EXPECT_EQ(e.healthMax(), 250);
    EXPECT_EQ(e.speed(), 5.0f);
    e.AddOrRefreshBuff(Buff(BuffNamed("Haste"), 1, h.clock.Now()));
    EXPECT_FLOAT_EQ(e.speed(), 7.0f);
}

// The percentage is taken of the maximum with the buff included: 10 % of 200 is 20, plus the flat
// rate of 1, so one recovery lifts 50 to 71.
TEST_F(EntityTest, RecoveryAddsThePercentageOfTheMaximum) {
    TestEntity& e = Make({}, 100);
    e._healthRecoveryRate = {1, 0};
    e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));  // healthMax 200, 10 % per second
    e.SetHealth(50);
    EXPECT_EQ(e.healthRecoveryRate(), 1 + 20);
    e.Recover();
    EXPECT_EQ(e.health(), 71);
}

TEST_F(EntityTest, TheRecoveryTimerTicksEverySecondButNotForTheDead) {
    TestEntity& alive = Make({}, 100);
    TestEntity& dead = Make({5, 0, 0}, 100);
    alive.SetHealth(10);
    alive._healthRecoveryRate = {2, 0};
    dead.SetHealth(0);
    dead._healthRecoveryRate = {2, 0};
    // Three seconds give three ticks of 2, from 10 to 16; the dead entity has the same rate and
    // must stay at 0.
    h.StepFor(3.0);
    EXPECT_EQ(alive.health(), 16);
    EXPECT_EQ(dead.health(), 0);
}

TEST_F(EntityTest, AnExpiredBuffTakesItsBonusAlongAtOnce) {
    TestEntity& e = Make({}, 100);
    e._healthRecoveryRate = {0, 0};
    // With recovery off, only the falling maximum can change the health, so the drop from 200 to
    // 100 must come from the buff's end.
    e.healthRecovery = false;
    e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
    e.SetHealth(200);
    EXPECT_EQ(e.health(), 200);
    // Slightly more than the buff's 10 s, so that it has surely run out and a frame has cleaned it
    // up.
    h.StepFor(10.1);
    EXPECT_EQ(e.buffs.Count(), 0);
    EXPECT_EQ(e.health(), 100);
    EXPECT_EQ(e.HealthPercent(), 1.0f);
}

TEST_F(EntityTest, TheSameBuffRefreshesInsteadOfStacking) {
    TestEntity& e = Make();
    h.clock.Set(10);
    e.AddOrRefreshBuff(Buff(BuffNamed("Haste"), 2, h.clock.Now()));  // 10 s
    h.clock.Set(12);
    e.AddOrRefreshBuff(Buff(BuffNamed("Haste"), 1, h.clock.Now()));  // 5 s: shorter, still replaces
    ASSERT_EQ(e.buffs.Count(), 1);
    EXPECT_EQ(e.buffs[0].level, 1);
    // Level 1 lasts 5 s from time 12, so the end is 17, although the level 2 buff it replaced
    // would have run until 20.
    EXPECT_DOUBLE_EQ(e.buffs[0].buffTimeEnd, 17);
    e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
    EXPECT_EQ(e.buffs.Count(), 2);
    EXPECT_EQ(e.GetBuffIndexByName("Blessing"), 1);
    EXPECT_EQ(e.GetBuffIndexByName("Nothing"), -1);
}

// The bonus sums are kept between reads; each case reads the value, changes one thing and reads again.
struct BonusChangeCase {
    const char* name;
    // Runs before the first read, `change` between the two reads. Either may ignore the entity or
    // the harness it is given.
    std::function<void(TestEntity&, ServerHarness&)> setUp;
    std::function<void(TestEntity&, ServerHarness&)> change;
    int32_t healthMaxBefore;
    int32_t healthMaxAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the std::function members.
void PrintTo(const BonusChangeCase& c, std::ostream* os) { *os << c.name; }

class BonusChangeTest : public EntityTest, public ::testing::WithParamInterface<BonusChangeCase> {};

// Has the signature of a case's `setUp`, so it can be passed there directly; it adds 50 to the
// maximum health.
void LearnToughness(TestEntity& e, ServerHarness& h) {
    Skill passive(SkillNamed("Toughness"), h.clock.Now());
    passive.level = 1;
    e.skills.Add(passive);
}

TEST_P(BonusChangeTest, TheNextReadSeesTheChange) {
    const BonusChangeCase& c = GetParam();
    TestEntity& e = Make({}, 100);
    c.setUp(e, h);
    // This read is part of the test and not just a check of the start: it fills the kept sum,
    // without which a stale value could not show up below.
    EXPECT_EQ(e.healthMax(), c.healthMaxBefore);
    c.change(e, h);
    EXPECT_EQ(e.healthMax(), c.healthMaxAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BonusChangeTest,
    ::testing::Values(
        BonusChangeCase{"PassiveLearned", [](TestEntity& e, ServerHarness& h) { e.skills.Add(Skill(SkillNamed("Toughness"), h.clock.Now())); },
                        [](TestEntity& e, ServerHarness&) {
                            // A copy of the record; the entity sees the new level only when Set
                            // writes it back.
                            Skill s = e.skills[0];
                            s.level = 1;
                            e.skills.Set(0, s);
                        },
                        100, 150},
        BonusChangeCase{"PassiveRemoved", LearnToughness, [](TestEntity& e, ServerHarness&) { e.skills.RemoveAt(0); }, 150,
                        100},
        BonusChangeCase{"SkillsCleared", LearnToughness, [](TestEntity& e, ServerHarness&) { e.skills.Clear(); }, 150, 100},
        BonusChangeCase{"BuffAdded", [](TestEntity&, ServerHarness&) {},
                        [](TestEntity& e, ServerHarness& h) {
                            e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
                        },
                        100, 200},
        BonusChangeCase{"BuffExpiredAndCleanedUp",
                        [](TestEntity& e, ServerHarness& h) {
                            e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
                        },
                        [](TestEntity&, ServerHarness& h) { h.StepFor(10.1); }, 200, 100},
        BonusChangeCase{"DeathClearsBuffs",
                        [](TestEntity& e, ServerHarness& h) {
                            e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
                        },
                        [](TestEntity& e, ServerHarness&) { e.OnDeath(); }, 200, 100},
        // Only the entity's own base grows with its level; the read must not keep the old level's value.
        BonusChangeCase{"LevelUp", [](TestEntity& e, ServerHarness& h) {
                            // At level 1 the maximum is 100 + 50 from the passive; at level 3 the
                            // base has grown twice, 100 + 20 + 50 = 170.
                            e._healthMax = {100, 10};
                            LearnToughness(e, h);
                        },
                        [](TestEntity& e, ServerHarness&) { e.level = 3; }, 100 + 10 * 0 + 50, 100 + 10 * 2 + 50},
        // A client's copy takes its lists from the wire.
        BonusChangeCase{"ListReceived", [](TestEntity&, ServerHarness&) {},
                        [](TestEntity& e, ServerHarness& h) {
                            // Applies the list operation itself, going round AddOrRefreshBuff, so
                            // the sum must be renewed by the list's change and not by that method.
                            e.buffs.Apply({ListOp::Add, 0, Buff(BuffNamed("Blessing"), 1, h.clock.Now())});
                        },
                        100, 200},
        BonusChangeCase{"ContentReplaced", LearnToughness,
                        [](TestEntity&, ServerHarness&) {
                            // The entity's record is left alone; only the definition behind it
                            // changes, from 50 to 7, so the maximum falls to 107. The next test's
                            // harness puts the fixture content back in place.
                            SetCurrentContent(test::MemoryContent(
                                {{"skills/Toughness.json", R"({"kind": "TestPassiveSkill", "bonusHealthMax": 7})"}}));
                        },
                        150, 107}),
    [](const auto& info) { return std::string(info.param.name); });

// Records whose definitions were removed from the content since they were made (an old save, a client of
// other content) add nothing, are found by no name, and never stop a frame.
TEST_F(EntityTest, RecordsOfRemovedDefinitionsAreSkipped) {
    TestEntity& e = Make({}, 100);
    Skill gone;
    gone.hash = 123456;
    gone.level = 3;
    e.skills.Add(gone);
    LearnToughness(e, h);
    Buff goneBuff;
    goneBuff.hash = 654321;
    goneBuff.level = 1;
    // Ends well after the frames run below, so the record is skipped for its missing definition
    // and not because it expired.
    goneBuff.buffTimeEnd = h.clock.Now() + 60;
    e.buffs.Add(goneBuff);
    Buff notABuff;  // a skill that is no buff
    // This hash is found in the dictionary, but the definition is a passive skill, so the lookup
    // of a buff must check the kind as well.
    notABuff.hash = SkillNamed("Toughness").Hash();
    notABuff.level = 1;
    notABuff.buffTimeEnd = h.clock.Now() + 60;
    e.buffs.Add(notABuff);

    // The learned passive counts once: 100 + 50. The false buff with the same hash must not add it
    // a second time.
    EXPECT_EQ(e.healthMax(), 150);
    EXPECT_EQ(e.defense(), 1 + 5);
    EXPECT_FALSE(e.CastCheckSelf(e.skills[0]));
    EXPECT_EQ(e.GetSkillIndexByName("Toughness"), 1);
    EXPECT_EQ(e.GetBuffIndexByName("Toughness"), -1);

    // Looking for a buff to refresh has to pass over the two unusable records; Blessing then
    // becomes the third and lifts the maximum to 100 + 50 + 100.
    e.AddOrRefreshBuff(Buff(BuffNamed("Blessing"), 1, h.clock.Now()));
    EXPECT_EQ(e.buffs.Count(), 3);
    EXPECT_EQ(e.healthMax(), 250);
    EXPECT_NO_THROW(h.Step(5));
    EXPECT_EQ(e.state(), states::kIdle);
}

// ---- casting ----

TEST_F(EntityTest, ACastPaysManaAndStartsTheCooldownWhenItFinishes) {
    TestEntity& caster = Make();
    TestEntity& victim = Make({2, 0, 0});
    victim._defense = {0, 0};
    caster._damage = {30, 0};
    caster.skills.Add(Skill(SkillNamed("Slash"), h.clock.Now()));
    caster.SetTarget(&victim);
    caster.currentSkill = 0;

    h.Step();
    EXPECT_EQ(caster.state(), states::kCasting);
    EXPECT_EQ(caster.mana(), 100);  // nothing is paid at the start
    double started = h.clock.Now();
    h.StepFor(1.0);
    EXPECT_EQ(caster.state(), states::kIdle);
    EXPECT_EQ(caster.mana(), 90);
    EXPECT_EQ(victim.health(), 1000 - 30);
    // The cooldown counts from the end of the cast, not from its start. The tolerance covers the
    // frames of 0.02 s in which the end is noticed.
    EXPECT_NEAR(caster.skills[0].cooldownEnd, started + 1.0 + 2.0, 0.05);
}

TEST_F(EntityTest, ACastThatBecameInvalidSpendsNothing) {
    struct Case {
        const char* name;
        void (*spoil)(TestEntity& caster, TestEntity& victim, ServerHarness& h);
    } cases[] = {
        {"out of mana", [](TestEntity& c, TestEntity&, ServerHarness&) { c.SetMana(5); }},
        {"target gone", [](TestEntity&, TestEntity& v, ServerHarness& h) { h.objects.Destroy(v.id()); }},
        {"target dead", [](TestEntity&, TestEntity& v, ServerHarness&) { v.SetHealth(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity& caster = Make();
        TestEntity& victim = Make({2, 0, 0});
        // Recovered mana would otherwise blur the check that nothing was spent.
        caster.manaRecovery = false;
        caster.skills.Add(Skill(SkillNamed("Slash"), h.clock.Now()));
        caster.SetTarget(&victim);
        caster.currentSkill = 0;
        h.Step();
        // The spoiling has to fall in the middle of a cast; had none begun, the checks below would
        // pass for the wrong reason.
        ASSERT_EQ(caster.state(), states::kCasting);
        double cooldownEnd = caster.skills[0].cooldownEnd;
        c.spoil(caster, victim, h);
        // Read after the spoiling, since the first case lowers the mana itself.
        int32_t mana = caster.mana();
        h.StepFor(1.0);
        EXPECT_EQ(caster.state(), states::kIdle);
        EXPECT_EQ(caster.mana(), mana);
        EXPECT_DOUBLE_EQ(caster.skills[0].cooldownEnd, cooldownEnd);
        EXPECT_EQ(caster.currentSkill.get(), -1);
    }
}

// ---- lifecycle ----

TEST_F(EntityTest, AnEntityCreatedDeadStartsDead) {
    auto e = std::make_unique<TestEntity>();
    // The health is set before the spawn, which Make cannot do, because the starting state is
    // chosen from it when the entity enters the world.
    e->_health.Assign(0);
    Entity& spawned = h.world.Spawn(std::move(e), {});
    EXPECT_EQ(spawned.state(), states::kDead);
}

TEST_F(EntityTest, AnUnknownStateIsLoggedAndBecomesIdle) {
    TestEntity& e = Make();
    e._state = "FLYING";
    // Must exist before the frame that writes the message.
    log::LogCapture capture;
    h.Step();
    EXPECT_EQ(e.state(), states::kIdle);
    EXPECT_TRUE(capture.Contains("invalid state:FLYING"));
}

int deathHookCalls = 0;

TEST_F(EntityTest, DeathStopsEverythingAndRunsTheEntityHooks) {
    Hooks().Register<Entity>("Entity", "OnDeath_", "OnDeath_TestCounter", [](Entity&) { ++deathHookCalls; });
    TestEntity& e = Make();
    TestEntity& other = Make({3, 0, 0});
    e.SetTarget(&other);
    e.currentSkill = 0;
    e.AddOrRefreshBuff(Buff(BuffNamed("Haste"), 1, h.clock.Now()));
    deathHookCalls = 0;
    e.SetHealth(0);
    h.Step();
    EXPECT_EQ(e.state(), states::kDead);
    EXPECT_EQ(e.target(), nullptr);
    EXPECT_EQ(e.currentSkill.get(), -1);
    EXPECT_EQ(e.buffs.Count(), 0);
    // Exactly one call, so the hook runs on the change to dead and not again for the same death.
    EXPECT_EQ(deathHookCalls, 1);
}

TEST_F(EntityTest, ReviveAndRespawnRevive) {
    TestEntity& e = Make({}, 200);
    e.SetHealth(0);
    e.SetMana(0);
    e.Revive(0.5f);
    EXPECT_EQ(e.health(), 100);
    EXPECT_EQ(e.mana(), 0);
    h.world.respawn().healthValue = 0.25f;
    h.world.respawn().manaValue = 0.5f;
    // The shares set the values and are not added to them: health goes from 100 down to a quarter
    // of 200, which is 50, and mana from 0 to half of 100. Revive above left the mana alone.
    e.TovRevive();
    EXPECT_EQ(e.health(), 50);
    EXPECT_EQ(e.mana(), 50);
}

TEST_F(EntityTest, UnobservedEntitiesSkipTheirStateMachineUnlessHidden) {
    TestEntity& e = Make();
    // Tracking is on but nobody has been added as an observer, so the entity counts as unwatched.
    e.proxchecker.observersTracked = true;
    e.SetHealth(0);
    h.Step();
    EXPECT_EQ(e.state(), states::kIdle);  // nobody watches: no update
    e.Hide();
    h.Step();
    EXPECT_EQ(e.state(), states::kDead);  // hidden entities keep running (to respawn)
}

TEST_F(EntityTest, AHiddenTargetIsDropped) {
    TestEntity& e = Make();
    TestEntity& other = Make({2, 0, 0});
    e.SetTarget(&other);
    other.Hide();
    h.Step();
    EXPECT_EQ(e.target(), nullptr);
}

// ---- attacking, walls and safe zones ----

nav::NavGeometry WalledGround() {
    nav::NavGeometry g;
    g.surfaces.push_back({"RiverPlainsTerrain", {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}});
    // The wall crosses the line from x = -5 to x = 5 at z = 0, while two entities that both stand
    // at x = -5 have open ground between them.
    g.obstacles.push_back({"Wall", {0, 1, 0}, {0.5f, 2, 10}, 0});
    return g;
}

TEST_F(EntityTest, CanAttackNeedsLifeAnOpenLineAndNoSafeZone) {
    ASSERT_TRUE(h.LoadNavigation(WalledGround()));
    TestEntity& a = Make({-5, 0, 0});
    TestEntity& sameSide = Make({-5, 0, 5});
    TestEntity& behindWall = Make({5, 0, 0});
    EXPECT_TRUE(a.CanAttack(sameSide));
    EXPECT_FALSE(a.CanAttack(behindWall));
    EXPECT_FALSE(a.CanAttack(a));
    // The zone protects in both directions: neither the one inside can be attacked, nor may it
    // attack from there.
    sameSide.inSafeZone = true;
    EXPECT_FALSE(a.CanAttack(sameSide));
    EXPECT_FALSE(sameSide.CanAttack(a));
    sameSide.inSafeZone = false;
    sameSide.SetHealth(0);
    EXPECT_FALSE(a.CanAttack(sameSide));
}

// The answers of the mesh ray are remembered; a new mesh must answer afresh.
TEST_F(EntityTest, ANewMeshAnswersTheRayAfresh) {
    ASSERT_TRUE(h.LoadNavigation(WalledGround()));
    TestEntity& a = Make({-5, 0, 0});
    TestEntity& behindWall = Make({5, 0, 0});
    // This first question fills the memory with a blocked answer. The open mesh must overturn it,
    // and the walled mesh loaded last must overturn the open one, for the same two positions.
    EXPECT_FALSE(a.CanAttack(behindWall));
    nav::NavGeometry open;
    open.surfaces.push_back({"RiverPlainsTerrain", {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}});
    ASSERT_TRUE(h.LoadNavigation(open));
    EXPECT_TRUE(a.CanAttack(behindWall));
    ASSERT_TRUE(h.LoadNavigation(WalledGround()));
    EXPECT_FALSE(a.CanAttack(behindWall));
}

TEST_F(EntityTest, SafeZoneTriggerSetsAndClearsTheFlag) {
    auto zone = std::make_unique<WorldObject>("TownSquare", "SafeZone");
    // The world's object list takes ownership; the plain pointer serves only to give the trigger
    // the object's id.
    WorldObject* z = h.objects.Add(std::move(zone));
    h.world.physics().Add(physics::ColliderDesc::Box(z->id(), {0, 1, 0}, {5, 2, 5}).AsTrigger());
    h.world.physics().SetPose(z->id(), {0, 0, 0});
    TestEntity& e = Make({20, 0, 0});
    h.Step(2);
    EXPECT_FALSE(e.inSafeZone);
    // Well inside the box, while x = 20 lies far outside it. The flag follows only after frames
    // have run, so each move is followed by steps before it is read.
    e.Warp({1, 0, 1});
    h.Step(2);
    EXPECT_TRUE(e.inSafeZone);
    e.Warp({20, 0, 0});
    h.Step(2);
    EXPECT_FALSE(e.inSafeZone);
}

TEST_F(EntityTest, ClosestDistanceSubtractsBothHitVolumes) {
    TestEntity& a = Make({0, 0, 0});
    TestEntity& b = Make({3, 0, 0});
    a.colliderRadius = 0.5f;
    b.colliderRadius = 1.0f;
    // The centres are 3 apart, less 0.5 and 1.0 for the two radii. For the overlapping pair the
    // difference would not be above zero, and the result stops at 0.
    EXPECT_FLOAT_EQ(a.ClosestDistance(b), 1.5f);
    TestEntity& overlapping = Make({0.5f, 0, 0});
    EXPECT_FLOAT_EQ(a.ClosestDistance(overlapping), 0.0f);
}

}  // namespace
}  // namespace dm
