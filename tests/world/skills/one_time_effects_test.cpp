/*
 * Checks how long one-time skill effects live, where they stand and which spawns are refused. The
 * fixture finds a template by name in the current content and spawns an effect from it at the
 * target's position; the tests then step simulated time and count the live effects by class.
 * Further tests cover the sync bits of a buff effect and the errors that bad template definitions
 * produce. Effect pointers are read while the effect should still live, and its end is checked by
 * searching the world.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "skill_test_world.h"
#include "world/skills/effect_templates.h"
#include "world/skills/projectile_skill_effect.h"
#include "world/skills/spawn_effect.h"

namespace dm {
namespace {

using namespace test;

class OneTimeEffectTest : public ::testing::Test {
protected:
    const SkillEffectTemplate& Template(const std::string& name) {
        const auto* registry = ObjectTemplate::dict();
        const ObjectTemplate* t = registry ? registry->FindByName(name) : nullptr;
        // Throwing here names the missing template, where a null reference would crash the test.
        // The cast below throws std::bad_cast if the name belongs to a template that is not for
        // skill effects.
        if (!t) throw std::runtime_error("fixture template missing: " + name);
        return dynamic_cast<const SkillEffectTemplate&>(*t);
    }
    template <typename T>
    T* Spawn(const std::string& templateName, Entity& caster, Entity& target) {
        return SpawnEffect<T>(w.harness.world, Template(templateName), target.position(), {}, caster, &target);
    }

    SkillWorld w;
};

TEST_F(OneTimeEffectTest, ATargetEffectFollowsItsTargetUntilItsParticlesHavePlayed) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& target = w.MakeMonster({2, 0, 0});
    auto* spark = Spawn<OneTimeTargetSkillEffect>("Spark", caster, target);  // plays for 0.5 s
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_EQ(spark->prototypeName(), "Spark");
    target.Warp({2, 0, 5});
    // The effect catches up with its target during a step, so the warp has to be followed by
    // stepping before the positions are compared.
    w.harness.Step(2);
    EXPECT_EQ(spark->transform().position(), target.ColliderBounds().center);
    // The two steps above plus 0.4 s stay below the 0.5 s lifetime. The next 0.1 s completes it,
    // and those two steps carry the total past the limit.
    w.harness.StepFor(0.4);
    EXPECT_EQ(w.Effects<OneTimeTargetSkillEffect>().size(), 1u);
    w.harness.StepFor(0.1);
    EXPECT_TRUE(w.Effects<OneTimeTargetSkillEffect>().empty());
}

TEST_F(OneTimeEffectTest, AnEffectWithoutParticlesLastsAsLongAsItsTarget) {
    Player& caster = w.Make<Player>({0, 0, 0});
    Monster& target = w.MakeMonster({2, 0, 0});
    ASSERT_NE(Spawn<OneTimeTargetSkillEffect>("Aura", caster, target), nullptr);
    // Aura's definition has no particleLifetime, so even 30 s must not end it; destroying the
    // target does, by the next step.
    w.harness.StepFor(30);
    EXPECT_EQ(w.Effects<OneTimeTargetSkillEffect>().size(), 1u);
    w.harness.objects.Destroy(target.id());
    w.harness.Step();
    EXPECT_TRUE(w.Effects<OneTimeTargetSkillEffect>().empty());
}

TEST_F(OneTimeEffectTest, AnAreaEffectStaysWhereItWasMade) {
    Player& caster = w.Make<Player>({1, 0, 1});
    auto* ring = Spawn<OneTimeAreaSkillEffect>("Ring", caster, caster);  // plays for 1 s
    ASSERT_NE(ring, nullptr);
    caster.Warp({4, 0, 4});
    w.harness.StepFor(0.5);
    EXPECT_EQ(ring->transform().position(), (Vector3{1, 0, 1}));
    // 0.5 + 0.52 = 1.02 s, just past Ring's lifetime of 1 s.
    w.harness.StepFor(0.52);
    EXPECT_TRUE(w.Effects<OneTimeAreaSkillEffect>().empty());
}

TEST_F(OneTimeEffectTest, AnAreaEffectGoesWithItsCaster) {
    Player& caster = w.Make<Player>({1, 0, 1});
    ASSERT_NE(Spawn<OneTimeAreaSkillEffect>("Ring", caster, caster), nullptr);
    w.harness.objects.Destroy(caster.id());
    w.harness.Step();
    EXPECT_TRUE(w.Effects<OneTimeAreaSkillEffect>().empty());
}

TEST_F(OneTimeEffectTest, ATemplateOfAnotherKindSpawnsNothing) {
    Player& caster = w.Make<Player>({0, 0, 0});
    log::LogCapture capture;
    EXPECT_EQ(Spawn<ProjectileSkillEffect>("Spark", caster, caster), nullptr);
    EXPECT_TRUE(capture.Contains("Spark"));
    w.harness.Step();
    // Asking for the base class counts effects of every kind, so a Spark spawned as its own class
    // would be found too.
    EXPECT_TRUE(w.Effects<SkillEffect>().empty());
}

TEST(SkillEffectSpawning, IsTheServersJob) {
    // Roles without the server part. The world must exist before the lookup below, which reads the
    // registry of its content.
    SkillWorld w({false, true});
    Player& caster = w.Make<Player>({0, 0, 0});
    const auto& spark = dynamic_cast<const SkillEffectTemplate&>(*ObjectTemplate::dict()->FindByName("Spark"));
    EXPECT_EQ(SpawnEffect<OneTimeTargetSkillEffect>(w.harness.world, spark, {}, {}, caster, &caster), nullptr);
    EXPECT_TRUE(w.Effects<SkillEffect>().empty());
}

TEST(SkillEffectSync, TheReferencesAndTheBuffNameMarkTheirBits) {
    BuffSkillEffect effect;
    effect._target = 7;
    // Nothing clears the mask between the checks, so bits add up: 0b001 for the target, then 0b111
    // once the caster and the buff name are set.
    EXPECT_EQ(effect.sync.DirtyMask(), 0b001u);
    effect._caster = 8;
    effect.buffName = "Shield";
    EXPECT_EQ(effect.sync.DirtyMask(), 0b111u);
}

struct TemplateErrorCase {
    const char* name;
    const char* definition;
    const char* field;
};

class EffectTemplateErrorTest : public ::testing::TestWithParam<TemplateErrorCase> {};

TEST_P(EffectTemplateErrorTest, IsReportedOnItsField) {
    auto content = SkillTestContent({{"templates/Bad.json", GetParam().definition}});
    ContentErrors errors = content->CheckAll();
    // Exactly one error is required, which also makes reading errors[0] valid.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, GetParam().field) << errors[0].Text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectTemplateErrorTest,
    ::testing::Values(
        TemplateErrorCase{"NegativeLifetime", R"({"kind": "OneTimeTargetSkillEffect", "particleLifetime": -1})",
                          "particleLifetime"},
        TemplateErrorCase{"StandingProjectile", R"({"kind": "ProjectileSkillEffect", "speed": 0})", "speed"},
        TemplateErrorCase{"UnknownField", R"({"kind": "BuffSkillEffect", "speed": 3})", "speed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
