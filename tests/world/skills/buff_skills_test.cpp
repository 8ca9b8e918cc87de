/*
 * Tests buffs along the path of a cast: CheckTarget settles who receives the buff, rewriting the
 * caster's target if needed, and Apply then adds the buff to the receiver's list and spawns an
 * effect object on it. The first part runs a table of targets and permissions through the check
 * alone. The rest applies skills by name and steps the world, since effects follow their target,
 * expire and get replaced during frames and not inside Apply.
 */
#include <gtest/gtest.h>

#include <map>

#include "skill_test_world.h"
#include "world/skills/target_buff_skill.h"

namespace dm {
namespace {

using namespace test;

enum class Who { None, Caster, Ally, Monster, ShelteredMonster, Pet };

struct BuffTargetCase {
    const char* name;
    Who targeted;
    bool canBuffSelf, canBuffOthers, canBuffEnemies;
    // None asks for two things at once: the check returns false and the caster's target ends up
    // null.
    Who buffed;
};

class BuffTargetTest : public ::testing::TestWithParam<BuffTargetCase> {
protected:
    SkillWorld w;
};

TEST_P(BuffTargetTest, CorrectsTheTarget) {
    const BuffTargetCase& c = GetParam();
    Player& caster = w.Make<Player>({0, 0, 0});
    // Every candidate exists in every case, whichever is targeted, so the final comparison can
    // tell exactly which one was picked.
    std::map<Who, Entity*> who = {{Who::None, nullptr},
                                  {Who::Caster, &caster},
                                  {Who::Ally, &w.Make<Player>({1, 0, 0})},
                                  {Who::Monster, &w.MakeMonster({2, 0, 0})},
                                  {Who::ShelteredMonster, &w.MakeMonster({3, 0, 0})},
                                  {Who::Pet, &w.Make<TestPet>({4, 0, 0})}};
    who[Who::ShelteredMonster]->inSafeZone = true;  // cannot be attacked there
    caster.SetTarget(who[c.targeted]);
    TargetBuffSkill buff;
    buff.canBuffSelf = c.canBuffSelf;
    buff.canBuffOthers = c.canBuffOthers;
    buff.canBuffEnemies = c.canBuffEnemies;

    EXPECT_EQ(buff.CheckTarget(caster), c.buffed != Who::None);
    EXPECT_EQ(caster.target(), who[c.buffed]);
}

// The rows follow one rule: a target that the flags permit stays, otherwise the caster becomes the
// target if canBuffSelf is set, otherwise the target is cleared. A permitted ally therefore wins
// over the caster even with canBuffSelf on, while a pet, though friendly, falls back to the
// caster. The names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuffTargetTest,
    ::testing::Values(BuffTargetCase{"SelfOnlyWithAnAllyTargeted", Who::Ally, true, false, false, Who::Caster},
                      BuffTargetCase{"AllyWhenOthersMayBeBuffed", Who::Ally, true, true, false, Who::Ally},
                      BuffTargetCase{"AnAllyIsNoEnemy", Who::Ally, false, false, true, Who::None},
                      BuffTargetCase{"EnemyWhenEnemiesMayBeBuffed", Who::Monster, false, false, true, Who::Monster},
                      BuffTargetCase{"AnEnemyIsNoOther", Who::Monster, true, true, false, Who::Caster},
                      BuffTargetCase{"AnEnemyThatCannotBeAttacked", Who::ShelteredMonster, true, false, true,
                                     Who::Caster},
                      BuffTargetCase{"APetIsAnotherClass", Who::Pet, true, true, false, Who::Caster},
                      BuffTargetCase{"NoTargetBuffsSelf", Who::None, true, false, false, Who::Caster},
                      BuffTargetCase{"NoTargetWithoutSelf", Who::None, false, true, true, Who::None},
                      BuffTargetCase{"TheCasterIsNoOther", Who::Caster, false, true, true, Who::None}),
    [](const auto& info) { return std::string(info.param.name); });

class BuffSkillTest : public ::testing::Test {
protected:
    SkillWorld w;
};

TEST_F(BuffSkillTest, ASelfBuffCastAtAnAllyBuffsTheCasterWhoThenTargetsItself) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Player& ally = w.Make<Player>({1, 0, 0});
    caster.SetTarget(&ally);
    const ScriptableSkill& shield = SkillNamed("Shield");

    // Has to precede Apply, because this call moves the target from the ally to the caster.
    ASSERT_TRUE(shield.CheckTarget(caster));
    shield.Apply(caster, 1);

    EXPECT_EQ(caster.target(), &caster);
    EXPECT_NE(caster.GetBuffIndexByName("Shield"), -1);
    EXPECT_EQ(ally.GetBuffIndexByName("Shield"), -1);
    EXPECT_EQ(caster.defense(), 10);
    auto glows = w.Effects<BuffSkillEffect>();
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0]->target(), &caster);
    EXPECT_EQ(glows[0]->buffName.get(), "Shield");
}

TEST_F(BuffSkillTest, ABuffEffectFollowsItsTargetUntilTheBuffExpires) {
    Player& caster = w.Make<Player>({0, 0, 0});
    // A player's first frame spawns effects for buffs already in its list, so it has to be over
    // before Shield is applied, or it could add an effect of its own.
    w.harness.Step();  // in the world: its first frame brought no buffs
    const ScriptableSkill& shield = SkillNamed("Shield");
    ASSERT_TRUE(shield.CheckTarget(caster));
    shield.Apply(caster, 1);
    w.harness.StepFor(1);
    auto glows = w.Effects<BuffSkillEffect>();
    ASSERT_EQ(glows.size(), 1u);
    caster.Warp({2, 0, 3});
    // Two frames of 0.02 s on top of the second already run give the 1.04 used below.
    w.harness.Step(2);
    EXPECT_EQ(glows[0]->transform().position(), caster.ColliderBounds().center);
    EXPECT_NEAR(glows[0]->lastRemainingTime, 10 - 1.04f, 1e-3f);
    // Brings the total to 10.04 s, just past the 10 s that Shield lasts at level 1.
    w.harness.StepFor(9);
    EXPECT_EQ(caster.GetBuffIndexByName("Shield"), -1);
    EXPECT_TRUE(w.Effects<BuffSkillEffect>().empty());
}

TEST_F(BuffSkillTest, APlayerThatEntersWithRunningBuffsShowsTheirEffectsAgain) {
    // As a player loaded from the database: buffs in its list, no effect objects, its first frame to come.
    Player& p = w.Make<Player>({0, 0, 0});
    const auto& shield = SkillAs<BuffSkill>("Shield");
    const double now = w.harness.world.Now();
    // Added straight to the list, bypassing Apply, so that no effect is spawned along with it.
    p.buffs.Add(Buff(shield, 1, now));
    Buff expired(shield, 1, now);
    // Ends at the present moment, so nothing of it is left when the first frame looks at the list.
    expired.buffTimeEnd = now;
    p.buffs.Add(expired);
    ASSERT_TRUE(w.Effects<BuffSkillEffect>().empty());

    w.harness.Step();

    auto glows = w.Effects<BuffSkillEffect>();
    ASSERT_EQ(glows.size(), 1u);  // the running one only
    EXPECT_EQ(glows[0]->target(), &p);
    EXPECT_EQ(glows[0]->buffName.get(), "Shield");
}

TEST_F(BuffSkillTest, ARefreshedBuffReplacesItsEffect) {
    Player& caster = w.Make<Player>({0, 0, 0});
    w.harness.Step();  // in the world: its first frame brought no buffs
    const ScriptableSkill& shield = SkillNamed("Shield");
    ASSERT_TRUE(shield.CheckTarget(caster));
    shield.Apply(caster, 1);
    // After 3 s the old buff has 7 s left, so the refresh really changes its end time.
    w.harness.StepFor(3);
    auto before = w.Effects<BuffSkillEffect>();
    ASSERT_EQ(before.size(), 1u);
    // The id is copied now because the old effect object is gone by the time of the comparison.
    ObjectId old = before[0]->id();

    shield.Apply(caster, 1);
    // Apply only adds the new effect. The old one stays until the next frame, so for a moment
    // there are two.
    EXPECT_EQ(w.Effects<BuffSkillEffect>().size(), 2u);
    w.harness.Step();

    auto after = w.Effects<BuffSkillEffect>();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0]->id(), old);
    // The list holds one Shield: the refresh replaced the entry instead of stacking a second.
    EXPECT_EQ(caster.buffs.Count(), 1);
}

// The caster plays the dead target itself. CheckTarget is left out on purpose, as Apply has to
// notice the death on its own.
TEST_F(BuffSkillTest, ABuffGivenToATargetThatDiedDuringTheCastIsNotGiven) {
    Player& caster = w.Make<Player>({0, 0, 0});
    caster.SetHealth(0);
    caster.SetTarget(&caster);
    SkillNamed("Shield").Apply(caster, 1);
    EXPECT_EQ(caster.buffs.Count(), 0);
    EXPECT_TRUE(w.Effects<BuffSkillEffect>().empty());
}

TEST_F(BuffSkillTest, AnAreaBuffReachesTheCastersClassInRange) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Player& near = w.Make<Player>({4, 0, 0});
    Player& far = w.Make<Player>({8, 0, 0});
    Monster& monster = w.MakeMonster({1, 0, 0});
    TestPet& pet = w.Make<TestPet>({-1, 0, 0});
    const ScriptableSkill& rally = SkillNamed("Rally");
    caster.SetTarget(&monster);
    ASSERT_TRUE(rally.CheckTarget(caster));
    // Even a living monster is dropped as target here, in contrast to the area damage skill, which
    // keeps it.
    EXPECT_EQ(caster.target(), &caster);

    rally.Apply(caster, 1);

    // Rally adds 5 to a base damage of 20. The player at 4 units gets it and the one at 8 does
    // not; the monster and the pet stand closer than either but are of another class.
    EXPECT_EQ(caster.damage(), 25);
    EXPECT_EQ(near.damage(), 25);
    EXPECT_EQ(far.damage(), 20);
    EXPECT_EQ(monster.damage(), 20);
    EXPECT_EQ(pet.damage(), 20);
}

}  // namespace
}  // namespace dm
