/*
 * Tests what is decided around a cast and not its effect: whether the caster is fit to cast,
 * whether the target is in range and where to walk if not, how passives differ, and which sound a
 * finished cast plays. Where a test depends on exact costs or ranges it fills in a skill of its
 * own, otherwise it takes one by name. The checks are called directly on the skill, each
 * independent of the others.
 */
#include <gtest/gtest.h>

#include "skill_test_world.h"
#include "world/skills/target_damage_skill.h"

namespace dm {
namespace {

using namespace test;

// ---- the base self check ----

struct SelfCase {
    const char* name;
    const char* required;                                    // the skill's weapon category
    // The position in the list is the slot index. An amount of 0 means that the slot still names
    // an item but holds none of it.
    std::vector<std::pair<const char*, int32_t>> equipment;  // item and amount per slot
    int32_t manaCosts;
    int32_t health;
    bool passes;
};

class BaseSelfCheckTest : public ::testing::TestWithParam<SelfCase> {
protected:
    SkillWorld w;
};

TEST_P(BaseSelfCheckTest, NeedsLifeManaAndTheWeaponCategory) {
    // Copied nowhere: the reference points at gtest's parameter, which outlives the test body.
    const SelfCase& c = GetParam();
    Player& caster = w.Make<Player>({});
    for (size_t i = 0; i < c.equipment.size(); ++i)
        w.Equip(caster, static_cast<int32_t>(i), c.equipment[i].first, c.equipment[i].second);
    caster.SetHealth(c.health);
    TargetDamageSkill skill;
    skill.requiredWeaponCategory = c.required;
    // Base value and bonus per level. With a bonus of 0 the cost is the same at each level.
    skill.manaCosts = {c.manaCosts, 0};
    EXPECT_EQ(skill.CheckSelf(caster, 1), c.passes);
}

// The requirement is met when the weapon's category begins with it: a sword of category
// WeaponSword satisfies Weapon and WeaponSword, but not the longer WeaponSwordTwoHanded. Slots are
// searched for a weapon, so a helmet in front of a staff does no harm, and a helmet alone does not
// even satisfy Head. The mana rows show that the player has exactly 100: a cost of 100 passes, 101
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseSelfCheckTest,
    ::testing::Values(SelfCase{"NoRequirementWithoutWeapon", "", {}, 0, 1000, true},
                      SelfCase{"NoRequirementWithWeapon", "", {{"Bow", 1}}, 0, 1000, true},
                      SelfCase{"RequirementIsAPrefix", "Weapon", {{"Sword", 1}}, 0, 1000, true},
                      SelfCase{"WholeCategory", "WeaponSword", {{"Sword", 1}}, 0, 1000, true},
                      SelfCase{"OtherCategory", "WeaponBow", {{"Sword", 1}}, 0, 1000, false},
                      SelfCase{"LongerThanTheCategory", "WeaponSwordTwoHanded", {{"Sword", 1}}, 0, 1000, false},
                      SelfCase{"RequirementWithoutWeapon", "Weapon", {}, 0, 1000, false},
                      SelfCase{"OtherEquipmentIsNoWeapon", "Head", {{"Helmet", 1}}, 0, 1000, false},
                      SelfCase{"AnEmptiedWeaponSlot", "Weapon", {{"Sword", 0}}, 0, 1000, false},
                      SelfCase{
                          "WeaponAfterOtherEquipment", "WeaponStaff", {{"Helmet", 1}, {"Staff", 1}}, 0, 1000, true},
                      SelfCase{"ExactlyEnoughMana", "", {}, 100, 1000, true},
                      SelfCase{"TooLittleMana", "", {}, 101, 1000, false}, SelfCase{"Dead", "", {}, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the range test ----

struct RangeCase {
    const char* name;
    float targetX;  // the target stands on the x axis; both colliders have radius 0.5
    float castRange;
    bool inRange;
};

class RangeTest : public ::testing::TestWithParam<RangeCase> {
protected:
    SkillWorld w;
};

TEST_P(RangeTest, MeasuresBetweenTheCollidersAndHeadsForTheNearestPoint) {
    const RangeCase& c = GetParam();
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& target = w.MakeMonster({c.targetX, 0, 0});
    caster.SetTarget(&target);
    TargetDamageSkill skill;
    skill.castRange = {c.castRange, 0};
    Vector3 destination;
    // The destination is filled in on failure too, since that is when the caster has to walk
    // there.
    EXPECT_EQ(skill.CheckDistance(caster, 1, destination), c.inRange);
    // The destination is on the target's capsule, on the caster's side.
    EXPECT_LT(destination.x, c.targetX);
    // The point at height 0.5 is the centre of the capsule's rounded lower end, so a distance of
    // one radius puts the destination on its surface.
    EXPECT_NEAR(Distance(destination, {c.targetX, 0.5f, 0}), 0.5f, 1e-4f);
}

// The gap is targetX minus 1, one radius from each side. At x = 4 it is 3 and just fits a range of
// 3, at 4.01 it does not; at 2.5 the gap of 1.5 exceeds 1.4. At 3.5 the centres are farther apart
// than 3, but the gap of 2.5 counts.
INSTANTIATE_TEST_SUITE_P(Cases, RangeTest,
                         ::testing::Values(RangeCase{"TouchingColliders", 1, 0, true},
                                           RangeCase{"ExactlyAtTheRange", 4, 3, true},
                                           RangeCase{"JustBeyond", 4.01f, 3, false},
                                           RangeCase{"GapBeyondTheRange", 2.5f, 1.4f, false},
                                           RangeCase{"CentresBeyondButCollidersWithin", 3.5f, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plain test may share the name RangeTest, since the parameterised suite is registered as
// Cases/RangeTest.
TEST(RangeTest, WithoutTargetStaysWhereItIsAndFails) {
    SkillWorld w;
    Player& caster = w.Make<Player>({3, 0, 4});
    // Filled with an unlikely value, to prove that the check writes the destination even when it
    // fails.
    Vector3 destination{99, 99, 99};
    EXPECT_FALSE(SkillNamed("Strike").CheckDistance(caster, 1, destination));
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(destination, (Vector3{3, 0, 4}));
}

// Area kinds act around the caster wherever the target is; passives are never in range.
struct AroundCase {
    const char* skill;
    bool inRange;
};

class AroundTheCasterTest : public ::testing::TestWithParam<AroundCase> {
protected:
    SkillWorld w;
};

TEST_P(AroundTheCasterTest, DestinationIsTheCaster) {
    Player& caster = w.Make<Player>({3, 0, 4});
    // Far beyond a plausible range, so a pass can only mean that the distance to the target is
    // ignored.
    Monster& far = w.MakeMonster({300, 0, 0});
    caster.SetTarget(&far);
    Vector3 destination;
    // Toughness fails here, yet it sets the destination to the caster like the others.
    EXPECT_EQ(SkillNamed(GetParam().skill).CheckDistance(caster, 1, destination), GetParam().inRange);
    EXPECT_EQ(destination, (Vector3{3, 0, 4}));
}

// The skill's name doubles as the test name, so a skill can appear only once in this table.
INSTANTIATE_TEST_SUITE_P(Cases, AroundTheCasterTest,
                         ::testing::Values(AroundCase{"Quake", true}, AroundCase{"Renew", true},
                                           AroundCase{"Rally", true}, AroundCase{"Toughness", false}),
                         [](const auto& info) { return std::string(info.param.skill); });

TEST(PassiveSkill, IsNeverCastButCountsAsPassive) {
    SkillWorld w;
    Player& caster = w.Make<Player>({});
    const ScriptableSkill& passive = SkillNamed("Toughness");
    EXPECT_TRUE(passive.IsPassive());
    EXPECT_FALSE(SkillNamed("Shield").IsPassive());
    EXPECT_FALSE(passive.CheckTarget(caster));
    // Learned, it raises the maximum (the entity sums passives by IsPassive).
    caster.skills.Add(Skill(passive, w.harness.world.Now()));
    // The entry is changed by way of a copy that is written back with Set at the same index.
    Skill learned = caster.skills[0];
    learned.level = 1;
    caster.skills.Set(0, learned);
    // 50 more than the 1000 health that players have in these tests.
    EXPECT_EQ(caster.healthMax(), 1050);
}

// ---- the cast sound, on the clients that see the cast finish ----

struct SoundCase {
    const char* name;
    const char* skill;
    bool playerCasts;
    // Compared as a whole list, so a sound played twice fails as surely as one missing.
    std::vector<std::string> clips;
};

class CastSoundTest : public ::testing::TestWithParam<SoundCase> {
protected:
    SkillWorld w{{true, true}};  // a host, whose client side hears its own casts
};

TEST_P(CastSoundTest, PlaysOnceOnTheCastersSourceWhenTheSkillHasOne) {
    const SoundCase& c = GetParam();
    Player& player = w.Make<Player>({0, 0, 0});
    Monster& monster = w.MakeMonster({2, 0, 0});
    // The cast makes both branches an Entity, so that the reference can bind to either one.
    Entity& caster = c.playerCasts ? static_cast<Entity&>(player) : monster;
    caster.SetTarget(&caster);
    caster.skills.Add(Skill(SkillNamed(c.skill), w.harness.world.Now()));
    Skill skill = caster.skills[0];
    // Only this copy gets level 1. The entry in the list, which currentSkill points to, keeps the
    // level it was added with.
    skill.level = 1;
    caster.currentSkill = 0;

    caster.FinishCastSkill(skill);

    EXPECT_EQ(caster.clipsToPlay, c.clips);
}

// Each skill is cast by both a player and a monster, showing that the sound depends on the skill
// and not on who casts it.
INSTANTIATE_TEST_SUITE_P(Cases, CastSoundTest,
                         ::testing::Values(SoundCase{"PlayerWithSound", "Mend", true, {"cast"}},
                                           SoundCase{"PlayerWithoutSound", "Shield", true, {}},
                                           SoundCase{"MonsterWithSound", "Mend", false, {"cast"}},
                                           SoundCase{"MonsterWithoutSound", "Shield", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
