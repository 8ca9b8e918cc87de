/*
 * Checks who a heal reaches and how much it restores. The table drives CheckTarget on a bare
 * TargetHealSkill, which may redirect the caster's target; the other tests apply Mend to a target
 * and Renew to an area. Apply looks at the state of its targets again, so someone who died after
 * the check gets nothing. Healing goes to the caster's own class, which is why players, monsters
 * and pets are mixed in the same scenes.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "skill_test_world.h"
#include "world/skills/area_heal_skill.h"
#include "world/skills/target_heal_skill.h"

namespace dm {
namespace {

using namespace test;

// Who a player's target heal goes to.
enum class Who { None, Caster, Ally, Monster, Pet, DeadAlly };

struct HealTargetCase {
    const char* name;
    Who targeted;
    bool canHealSelf;
    bool canHealOthers;
    Who healed;  // None: CheckTarget fails and the caster targets nothing
    // Kept apart from healed because a dead ally remains the target although the check fails, so
    // the result cannot be derived from the target alone.
    bool passes;
};

class HealTargetTest : public ::testing::TestWithParam<HealTargetCase> {
protected:
    SkillWorld w;
};

// A target of another class, or one the flags exclude, is replaced by the caster if canHealSelf is
// set and cleared otherwise. Being dead is judged after that choice, so it does not lead to a
// fallback.
TEST_P(HealTargetTest, CorrectsTheTargetToTheCastersOwnClass) {
    const HealTargetCase& c = GetParam();
    Player& caster = w.Make<Player>({0, 0, 0});
    std::map<Who, Entity*> who = {{Who::None, nullptr},
                                  {Who::Caster, &caster},
                                  {Who::Ally, &w.Make<Player>({1, 0, 0})},
                                  {Who::Monster, &w.MakeMonster({2, 0, 0})},
                                  {Who::Pet, &w.Make<TestPet>({3, 0, 0})},
                                  {Who::DeadAlly, &w.Make<Player>({4, 0, 0})}};
    // Health is set before the check runs, and this ally is present in each case, though just one
    // case targets it.
    who[Who::DeadAlly]->SetHealth(0);
    caster.SetTarget(who[c.targeted]);
    TargetHealSkill heal;
    heal.canHealSelf = c.canHealSelf;
    heal.canHealOthers = c.canHealOthers;

    EXPECT_EQ(heal.CheckTarget(caster), c.passes);
    EXPECT_EQ(caster.target(), who[c.healed]);
}

// The caster does not count as one of the others: targeting itself with just canHealOthers set
// ends with no target. A dead ally with both flags set is the case where the check fails but the
// target stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealTargetTest,
    ::testing::Values(HealTargetCase{"AllyWhenOthersMayBeHealed", Who::Ally, true, true, Who::Ally, true},
                      HealTargetCase{"AllyFallsBackToSelf", Who::Ally, true, false, Who::Caster, true},
                      HealTargetCase{"MonsterFallsBackToSelf", Who::Monster, true, true, Who::Caster, true},
                      HealTargetCase{"MonsterWithoutSelfFails", Who::Monster, false, true, Who::None, false},
                      HealTargetCase{"APetIsNoPlayer", Who::Pet, true, true, Who::Caster, true},
                      HealTargetCase{"NoTargetHealsSelf", Who::None, true, false, Who::Caster, true},
                      HealTargetCase{"NoTargetWithoutSelfFails", Who::None, false, true, Who::None, false},
                      HealTargetCase{"TheCasterIsNoOther", Who::Caster, false, true, Who::None, false},
                      HealTargetCase{"ADeadAllyStaysButFails", Who::DeadAlly, true, true, Who::DeadAlly, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Mend restores 50 health, so three casts take the ally from 900 to 950, then 1000, and the third
// adds nothing. Mana stops at 100 after starting from 98.
TEST(TargetHeal, RestoresHealthAndManaWithinTheirMaximumAndFlashesOnTheTarget) {
    SkillWorld w;
    Player& caster = w.Make<Player>({0, 0, 0});
    Player& ally = w.Make<Player>({1, 0, 0});
    ally.SetHealth(900);
    ally.SetMana(98);
    caster.SetTarget(&ally);
    const ScriptableSkill& mend = SkillNamed("Mend");
    ASSERT_TRUE(mend.CheckTarget(caster));

    mend.Apply(caster, 1);
    EXPECT_EQ(ally.health(), 950);
    EXPECT_EQ(ally.mana(), 100);
    mend.Apply(caster, 1);
    mend.Apply(caster, 1);
    EXPECT_EQ(ally.health(), 1000);
    // The third cast found health and mana already full and still leaves an effect, so there is
    // one per cast and not one per change.
    EXPECT_EQ(w.Effects<OneTimeTargetSkillEffect>().size(), 3u);
    for (auto* spark : w.Effects<OneTimeTargetSkillEffect>()) EXPECT_EQ(spark->target(), &ally);
}

// The ally is alive for CheckTarget and dead for Apply. Without a second look at its health, the
// heal would bring it back to life.
TEST(TargetHeal, DoesNothingForATargetThatDiedDuringTheCast) {
    SkillWorld w;
    Player& caster = w.Make<Player>({0, 0, 0});
    Player& ally = w.Make<Player>({1, 0, 0});
    caster.SetTarget(&ally);
    const ScriptableSkill& mend = SkillNamed("Mend");
    ASSERT_TRUE(mend.CheckTarget(caster));
    ally.SetHealth(0);
    mend.Apply(caster, 1);
    EXPECT_EQ(ally.health(), 0);
    EXPECT_TRUE(w.Effects<OneTimeTargetSkillEffect>().empty());
}

TEST(AreaHeal, HealsEveryLivingEntityOfTheCastersClassInRangeTheCasterIncluded) {
    SkillWorld w;
    Player& caster = w.Make<Player>({0, 0, 0});
    Player& near = w.Make<Player>({3, 0, 0});
    Player& far = w.Make<Player>({7, 0, 0});
    Player& dead = w.Make<Player>({0, 0, 2});
    Monster& monster = w.MakeMonster({-2, 0, 0});
    TestPet& pet = w.Make<TestPet>({0, 0, -2});
    // All the living start at 500, well below the maximum, so a heal of 30 shows in full and the
    // unhealed are easy to tell. The dead player is set to 0 separately.
    for (Entity* e : std::vector<Entity*>{&caster, &near, &far, &monster, &pet}) e->SetHealth(500);
    dead.SetHealth(0);
    const ScriptableSkill& renew = SkillNamed("Renew");
    caster.SetTarget(&monster);
    ASSERT_TRUE(renew.CheckTarget(caster));
    // An area heal is centered on the caster, so the check replaces the monster with the caster as
    // target.
    EXPECT_EQ(caster.target(), &caster);

    renew.Apply(caster, 1);

    EXPECT_EQ(caster.health(), 530);
    EXPECT_EQ(near.health(), 530);
    EXPECT_EQ(far.health(), 500);
    EXPECT_EQ(dead.health(), 0);
    EXPECT_EQ(monster.health(), 500);
    EXPECT_EQ(pet.health(), 500);
    // Collected into a set because the order of the effects does not matter. It also shows that
    // the far, dead and foreign entities got no effect.
    std::set<Entity*> flashed;
    for (auto* spark : w.Effects<OneTimeTargetSkillEffect>()) flashed.insert(spark->target());
    EXPECT_EQ(flashed, (std::set<Entity*>{&caster, &near}));
}

// The class is taken from whoever casts and is not fixed to players. With a monster casting, the
// player 2 units away is left at 500 while the monster at the same distance gets 530.
TEST(AreaHeal, AMonsterHealsMonsters) {
    SkillWorld w;
    Monster& caster = w.MakeMonster({0, 0, 0});
    Monster& other = w.MakeMonster({2, 0, 0});
    Player& player = w.Make<Player>({0, 0, 2});
    for (Entity* e : std::vector<Entity*>{&caster, &other, &player}) e->SetHealth(500);
    SkillNamed("Renew").Apply(caster, 1);
    EXPECT_EQ(caster.health(), 530);
    EXPECT_EQ(other.health(), 530);
    EXPECT_EQ(player.health(), 500);
}

}  // namespace
}  // namespace dm
