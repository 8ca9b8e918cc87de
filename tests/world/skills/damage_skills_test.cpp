/*
 * Tests the skills that hurt: direct hits, projectiles that deliver a second hit on arrival, and
 * area damage around the caster. Apply does the direct or area damage at once and spawns effects,
 * while a projectile moves by fixed steps and deals its damage in a later one, so these tests
 * advance the world step by step. Results are read from entity health and from the list of hits
 * that the skill world records. The numbers build on 1000 health and a caster damage of 20.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "skill_test_world.h"
#include "world/skills/area_damage_skill.h"
#include "world/skills/projectile_skill_effect.h"
#include "world/skills/target_damage_skill.h"

namespace dm {
namespace {

using namespace test;

class DamageSkillTest : public ::testing::Test {
protected:
    // Runs one frame of one fixed step.
    void Step(int frames = 1) { w.harness.Step(frames, 0.02); }

    // Made anew for each test, so the recorded hits start out empty.
    SkillWorld w;
};

TEST_F(DamageSkillTest, ATargetHitIsTheCasterDamagePlusTheSkillDamageAtItsLevel) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({2, 0, 0});
    caster.SetTarget(&victim);
    const ScriptableSkill& strike = SkillNamed("Strike");
    ASSERT_TRUE(strike.CheckTarget(caster));

    strike.Apply(caster, 3);

    ASSERT_EQ(w.Hits().size(), 1u);
    EXPECT_EQ(w.Hits()[0].attacker, caster.id());
    EXPECT_EQ(w.Hits()[0].victim, victim.id());
    // The level bonus starts at level 2: level 1 adds 5, level 3 adds 9.
    EXPECT_EQ(w.Hits()[0].amount, 29);  // 20 + 5 + 2 * (3 - 1)
    EXPECT_EQ(victim.health(), 1000 - 29);
    // The flash of the skill sits on the victim.
    auto sparks = w.Effects<OneTimeTargetSkillEffect>();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->target(), &victim);
    EXPECT_EQ(sparks[0]->caster(), &caster);
}

TEST_F(DamageSkillTest, ATargetSkillNeedsATargetItMayAttack) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& monster = w.MakeMonster({2, 0, 0});
    const ScriptableSkill& strike = SkillNamed("Strike");
    // With no target at all the check fails and, unlike a buff or an area skill, does not fall
    // back to the caster.
    EXPECT_FALSE(strike.CheckTarget(caster));
    caster.SetTarget(&caster);
    EXPECT_FALSE(strike.CheckTarget(caster));
    caster.SetTarget(&monster);
    EXPECT_TRUE(strike.CheckTarget(caster));
    // The same monster was a valid target one line earlier, so the refusal comes from the safe
    // zone alone.
    monster.inSafeZone = true;
    EXPECT_FALSE(strike.CheckTarget(caster));
}

TEST_F(DamageSkillTest, AProjectileAddsASecondHitWhenItArrives) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({5.1f, 0, 0});
    caster.SetTarget(&victim);

    SkillNamed("PiercingStrike").Apply(caster, 3);

    ASSERT_EQ(w.Hits().size(), 1u);  // the direct hit, at once
    EXPECT_EQ(w.Hits()[0].amount, 29);
    auto projectiles = w.Effects<ProjectileSkillEffect>();
    ASSERT_EQ(projectiles.size(), 1u);
    ProjectileSkillEffect& p = *projectiles[0];
    EXPECT_EQ(p.transform().position(), caster.effectMount());
    // Only the skill's share at level 3, 5 + 2 * 2. The caster's 20 is added when the projectile
    // lands.
    EXPECT_EQ(p.damage, 9);
    EXPECT_EQ(p.speed, 10);  // from its template

    // 5.1 units at 10 per second: 0.2 per fixed step, so it arrives at the 26th step.
    Step(25);
    EXPECT_EQ(w.Hits().size(), 1u);
    // 25 steps of 0.2 make 5.0, still 0.1 short of the target.
    EXPECT_NEAR(p.transform().position().x, 5.0f, 1e-3f);
    Step();
    ASSERT_EQ(w.Hits().size(), 2u);
    EXPECT_EQ(w.Hits()[1].attacker, caster.id());
    EXPECT_EQ(w.Hits()[1].victim, victim.id());
    EXPECT_EQ(w.Hits()[1].amount, 20 + 9);
    EXPECT_EQ(victim.health(), 1000 - 2 * 29);
    // The projectile is gone right after the step in which it hit, so it cannot hit twice; p must
    // not be used from here on.
    EXPECT_TRUE(w.Effects<ProjectileSkillEffect>().empty());
}

TEST_F(DamageSkillTest, AProjectileHitsWithTheCasterDamageAtArrival) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({3, 0, 0});
    caster.SetTarget(&victim);
    SkillNamed("PiercingStrike").Apply(caster, 3);
    // Three steps cover 0.6 of the 3 units, so the change below happens in mid-flight.
    Step(3);
    caster._damage = {30, 0};  // a buff or a new weapon while it flies
    Step(20);
    ASSERT_EQ(w.Hits().size(), 2u);
    // The skill's 9 was fixed at launch, but the caster's share is read on arrival, giving 39
    // instead of 29.
    EXPECT_EQ(w.Hits()[1].amount, 30 + 9);
}

TEST_F(DamageSkillTest, AFinishedCastAppliesTheSkillAtTheRecordsLevel) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({2, 0, 0});
    caster.SetTarget(&victim);
    Skill strike(SkillNamed("Strike"), w.harness.world.Now());
    // Set before the record is added, so the entry in the list has level 3 as well.
    strike.level = 3;
    caster.skills.Add(strike);
    // Index into the skill list, here the record just added.
    caster.currentSkill = 0;
    // The checks run in the order self, target, distance before the cast is finished.
    ASSERT_TRUE(caster.CastCheckSelf(strike));
    ASSERT_TRUE(caster.CastCheckTarget(strike));
    Vector3 destination;
    ASSERT_TRUE(caster.CastCheckDistance(strike, destination));

    caster.FinishCastSkill(strike);

    ASSERT_EQ(w.Hits().size(), 1u);
    EXPECT_EQ(w.Hits()[0].amount, 29);
}

TEST_F(DamageSkillTest, AProjectileFliesTowardsWhereTheTargetIsNow) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({4, 0, 0});
    caster.SetTarget(&victim);
    SkillNamed("PiercingStrike").Apply(caster, 1);
    // Five steps bring it 1 unit along x, with 3 still to go to the old place.
    Step(5);
    victim.Warp({0, 0, 8});
    // Long enough to have reached the old place, not the new one.
    Step(20);
    EXPECT_EQ(w.Hits().size(), 1u);
    auto flying = w.Effects<ProjectileSkillEffect>();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_GT(flying[0]->transform().position().z, 3.0f);
    // About 4 units remain, some 21 steps, so 40 leave a wide margin.
    Step(40);
    ASSERT_EQ(w.Hits().size(), 2u);
    EXPECT_TRUE(w.Effects<ProjectileSkillEffect>().empty());
}

struct LostProjectileCase {
    const char* name;
    bool targetDestroyed;
    bool casterDestroyed;
    bool targetDied;
};

// Takes the parameter through WithParamInterface because DamageSkillTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class LostProjectileTest : public DamageSkillTest, public ::testing::WithParamInterface<LostProjectileCase> {};

TEST_P(LostProjectileTest, GoesWithoutAHit) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({3, 0, 0});
    caster.SetTarget(&victim);
    SkillNamed("PiercingStrike").Apply(caster, 1);
    // Flies 0.4 of the 3 units, so the projectile is still on its way when something is lost.
    Step(2);
    ASSERT_EQ(w.Effects<ProjectileSkillEffect>().size(), 1u);

    if (GetParam().targetDestroyed) w.harness.objects.Destroy(victim.id());
    if (GetParam().casterDestroyed) w.harness.objects.Destroy(caster.id());
    // The cases set one flag each, so victim is not touched here after having been destroyed
    // above.
    if (GetParam().targetDied) victim.SetHealth(0);
    // 6 units of flight, twice the distance: a projectile that carried on would have hit by now.
    Step(30);

    EXPECT_EQ(w.Hits().size(), 1u);  // the direct hit only
    EXPECT_TRUE(w.Effects<ProjectileSkillEffect>().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LostProjectileTest,
                         ::testing::Values(LostProjectileCase{"TargetGone", true, false, false},
                                           LostProjectileCase{"CasterGone", false, true, false},
                                           LostProjectileCase{"TargetDiedOnTheWay", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageSkillTest, AProjectileWithoutTargetIsRemovedAtItsFirstStep) {
    Player& caster = w.Make<Player>({0, 0, 0});
    // Applied without CheckTarget and without a target. The projectile is spawned all the same,
    // and sorting it out is left to its first step.
    SkillNamed("MagicShot").Apply(caster, 1);
    ASSERT_EQ(w.Effects<ProjectileSkillEffect>().size(), 1u);
    Step();
    EXPECT_TRUE(w.Effects<ProjectileSkillEffect>().empty());
    EXPECT_TRUE(w.Hits().empty());
}

// On a client the projectile is only a picture: it places itself, flies and waits at the target,
// while hitting and removal are the server's part.
TEST(ProjectileOnAClient, StartsAtTheCasterAndFliesButNeitherHitsNorLeaves) {
    SkillWorld w({false, true});
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& victim = w.MakeMonster({0, 0, 3});
    const auto& flight =
        dynamic_cast<const ProjectileSkillEffectTemplate&>(*ObjectTemplate::dict()->FindByName("ArrowFlight"));
    // A client makes what the server announced, somewhere, and the projectile places itself.
    auto* p = dynamic_cast<ProjectileSkillEffect*>(w.harness.objects.Instantiate(flight, {50, 50, 50}));
    ASSERT_NE(p, nullptr);
    // World, caster and target are all set before the first step, in which the projectile needs
    // them to find its start and direction.
    p->AttachTo(w.harness.world);
    p->SetCaster(&caster);
    p->SetTarget(&victim);
    int placed = 0;
    // Called once, in the first step, when the projectile is already at the caster's mount but has
    // not yet moved.
    p->onSetInitialPosition = [&](ProjectileSkillEffect& self) {
        ++placed;
        EXPECT_EQ(self.transform().position(), caster.effectMount());
    };
    w.harness.Step(1, 0.02);
    EXPECT_EQ(placed, 1);
    EXPECT_NEAR(p->transform().position().z, 0.2f, 1e-4f);
    EXPECT_NEAR(p->transform().rotation().Yaw(), 0.0f, 1e-3f);  // facing +z, towards the target
    // Enough for 10 units with only about 3 to go: it must stop at the target's centre and neither
    // overshoot nor vanish.
    w.harness.Step(50, 0.02);
    EXPECT_EQ(w.harness.objects.Find(p->id()), p);
    EXPECT_EQ(p->transform().position(), victim.ColliderBounds().center);
    EXPECT_EQ(victim.health(), 1000);
}

// ---- area damage ----

TEST_F(DamageSkillTest, AreaDamageHurtsOnlyLivingMonstersInRange) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& near = w.MakeMonster({3, 0, 0});
    // With a collider radius of 0.5 its near side is at 4.9, inside the sphere. The monster at 6
    // begins at 5.5 and stays outside.
    Monster& edge = w.MakeMonster({0, 0, 5.4f});  // its collider reaches into the sphere
    Monster& far = w.MakeMonster({6, 0, 0});
    Monster& dead = w.MakeMonster({-2, 0, 0});
    dead.SetHealth(0);
    Player& ally = w.Make<Player>({1, 0, 0});
    TestPet& pet = w.Make<TestPet>({0, 0, -1});
    const ScriptableSkill& quake = SkillNamed("Quake");
    ASSERT_TRUE(quake.CheckTarget(caster));

    quake.Apply(caster, 1);

    // The caster's 20 plus 10 from Quake at level 1.
    EXPECT_EQ(near.health(), 1000 - 30);
    EXPECT_EQ(edge.health(), 1000 - 30);
    EXPECT_EQ(far.health(), 1000);
    EXPECT_EQ(dead.health(), 0);
    EXPECT_EQ(ally.health(), 1000);
    EXPECT_EQ(pet.health(), 1000);
    EXPECT_EQ(caster.health(), 1000);
    // Tells untouched entities apart from ones hit for zero: just the two monsters may appear
    // here.
    EXPECT_EQ(w.Hits().size(), 2u);
    // One ring around the caster per monster hit.
    auto rings = w.Effects<OneTimeAreaSkillEffect>();
    ASSERT_EQ(rings.size(), 2u);
    for (auto* ring : rings) {
        EXPECT_EQ(ring->transform().position(), caster.position());
        EXPECT_EQ(ring->caster(), &caster);
        EXPECT_EQ(ring->target(), &caster);
    }
}

TEST_F(DamageSkillTest, AMonstersAreaHitsThePlayersItMayAttackNeverItselfOrItsKind) {
    // The same skill with the sides swapped: who gets hurt depends on whom the caster may attack,
    // not on a fixed list of victims. The pet is spared from both sides.
    Monster& caster = w.MakeMonster({0, 0, 0});
    Monster& other = w.MakeMonster({2, 0, 0});
    Player& player = w.Make<Player>({0, 0, 2});
    Player& sheltered = w.Make<Player>({-2, 0, 0});
    sheltered.inSafeZone = true;
    Player& far = w.Make<Player>({0, 0, 8});
    TestPet& pet = w.Make<TestPet>({0, 0, -2});
    SkillNamed("Quake").Apply(caster, 1);
    EXPECT_EQ(caster.health(), 1000);
    EXPECT_EQ(other.health(), 1000);
    EXPECT_EQ(player.health(), 1000 - 30);
    EXPECT_EQ(sheltered.health(), 1000);
    EXPECT_EQ(far.health(), 1000);
    EXPECT_EQ(pet.health(), 1000);
    ASSERT_EQ(w.Hits().size(), 1u);
    EXPECT_EQ(w.Hits()[0].victim, player.id());
}

TEST_F(DamageSkillTest, AreaDamageSparesWhatTheCasterMayNotAttack) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below fit because they capture nothing.
        void (*arrange)(Player& caster, Monster& monster);
        bool hit;
    };
    const Case cases[] = {
        {"in the open", [](Player&, Monster&) {}, true},
        {"the caster in a safe zone", [](Player& c, Monster&) { c.inSafeZone = true; }, false},
        {"the monster in a safe zone", [](Player&, Monster& m) { m.inSafeZone = true; }, false},
        {"the monster hidden", [](Player&, Monster& m) { m.Hide(); }, false},
        {"the caster dead", [](Player& c, Monster&) { c.SetHealth(0); }, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 50;  // each case far from the others' spheres
        Player& caster = w.Make<Player>({x, 0, 0});
        Monster& monster = w.MakeMonster({x + 3, 0, 0});
        c.arrange(caster, monster);
        // All cases share one world and its hit list, so each one counts only the hits added by
        // its own cast.
        const size_t hitsBefore = w.Hits().size();
        // Called directly, without CheckSelf or CheckTarget, so the sparing, even for a dead
        // caster, is done within Apply.
        SkillNamed("Quake").Apply(caster, 1);
        EXPECT_EQ(monster.health(), c.hit ? 1000 - 30 : 1000);
        EXPECT_EQ(w.Hits().size() - hitsBefore, c.hit ? 1u : 0u);
    }
}

struct AreaTargetCase {
    const char* name;
    int target;  // 0 none, 1 a living monster, 2 a dead monster
    bool keepsTarget;
};

class AreaTargetTest : public DamageSkillTest, public ::testing::WithParamInterface<AreaTargetCase> {};

TEST_P(AreaTargetTest, WithoutALivingTargetTheCasterTargetsItself) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& monster = w.MakeMonster({2, 0, 0});
    if (GetParam().target == 2) monster.SetHealth(0);
    if (GetParam().target != 0) caster.SetTarget(&monster);
    EXPECT_TRUE(SkillNamed("Quake").CheckTarget(caster));
    // The cast gives both branches a common type, as Monster* and Player* have none of their own.
    EXPECT_EQ(caster.target(), GetParam().keepsTarget ? static_cast<Entity*>(&monster) : &caster);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaTargetTest,
                         ::testing::Values(AreaTargetCase{"NoTarget", 0, false},
                                           AreaTargetCase{"LivingTarget", 1, true},
                                           AreaTargetCase{"DeadTarget", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageSkillTest, AnAreaSkillCountsAnEntityOnceHoweverManyCollidersItHas) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& monster = w.MakeMonster({2, 0, 0});
    // A second collider with the same owner id, also within the sphere. Counting colliders instead
    // of owners would hurt the monster twice and leave 940.
    w.harness.world.physics().Add(physics::ColliderDesc::Box(monster.id(), {0, 1, 0}, {1, 1, 1}));
    SkillNamed("Quake").Apply(caster, 1);
    EXPECT_EQ(monster.health(), 1000 - 30);
}

}  // namespace
}  // namespace dm
