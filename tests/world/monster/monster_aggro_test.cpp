// Whom a monster takes as its target: the nearer-by-a-fifth rule, hits from afar, what it ignores, and
// the aggro volume.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "monster_fixture.h"
#include "world/aggro_area.h"

namespace dm {
namespace {

using test::MonsterTest;
using test::TestBystander;
using test::TestMonster;
using test::TestPrey;

// The tests reach the choice of target by three routes: direct OnAggro calls, a damaging hit, and
// the trigger volume while frames are stepped. The fixture spawns monsters with an aggro radius of
// 0, so unless a test sets one, no volume interferes with the direct calls. A monster without a
// target takes the first valid candidate at any distance; the distance rule matters only once a
// target is held. Tests of the volume never call OnAggro themselves and have to step frames before
// reading the target.
struct SwitchCase {
    const char* name;
    float newcomerDistance;
    bool switches;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class AggroSwitchTest : public MonsterTest, public ::testing::WithParamInterface<SwitchCase> {};

// The current target stands at 10. The newcomer takes over only when strictly nearer than 0.8 x 10 = 8,
// computed in double precision: in single precision 0.8f x 10 is a hair above 8, and 8.0 would switch.
TEST_P(AggroSwitchTest, ANewcomerMustBeNearerThanFourFifthsOfTheTarget) {
    const SwitchCase& c = GetParam();
    TestMonster& monster = SpawnMonster();
    // The two prey stand on different axes, so only their distances from the monster at the origin
    // are compared.
    TestPrey& first = SpawnPrey({10, 0, 0});
    TestPrey& newcomer = SpawnPrey({0, 0, c.newcomerDistance});
    // With no target yet, the first prey is accepted at 10 without any comparison.
    monster.OnAggro(first);
    ASSERT_EQ(monster.target(), &first);
    monster.OnAggro(newcomer);
    EXPECT_EQ(monster.target(), c.switches ? static_cast<Entity*>(&newcomer) : &first);
}

// 7.9 is strictly below the limit of 8 and switches, while 8.0 sits exactly on it and must not.
// The names become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Distances, AggroSwitchTest,
                         ::testing::Values(SwitchCase{"At7_9Switches", 7.9f, true},
                                           SwitchCase{"At8_0Stays", 8.0f, false},
                                           SwitchCase{"At8_1Stays", 8.1f, false},
                                           SwitchCase{"At2Switches", 2.0f, true},
                                           SwitchCase{"FartherStays", 12.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterTest, AHitFromOutsideTheAggroVolumeMakesTheAttackerTheTarget) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.aggroRadius = 5; });
    TestPrey& archer = SpawnPrey({0, 0, 30});
    h.Step(3);
    // The archer at 30 is far outside the radius of 5, and three frames have confirmed that the
    // volume does not pick it up. The target below can therefore come only from the hit.
    ASSERT_EQ(monster.target(), nullptr);
    archer.DealDamageAt(monster, 10);
    EXPECT_EQ(monster.target(), &archer);
}

TEST_F(MonsterTest, AggroIgnoresWhatTheMonsterCannotAttack) {
    struct Case {
        const char* name;
        // The builder also receives the monster, so that a case can offer the monster itself or
        // kill it before the candidate appears.
        std::function<Entity&(MonsterTest&, TestMonster&)> make;
    };
    const Case cases[] = {
        {"not prey", [](MonsterTest& t, TestMonster&) -> Entity& { return t.SpawnPrey<TestBystander>({3, 0, 0}); }},
        {"another monster", [](MonsterTest& t, TestMonster&) -> Entity& { return t.SpawnMonster({3, 0, 0}); }},
        {"dead prey",
         [](MonsterTest& t, TestMonster&) -> Entity& {
             TestPrey& p = t.SpawnPrey({3, 0, 0});
             p.SetHealth(0);
             return p;
         }},
        {"prey in a safe zone",
         [](MonsterTest& t, TestMonster&) -> Entity& {
             TestPrey& p = t.SpawnPrey({3, 0, 0});
             p.inSafeZone = true;
             return p;
         }},
        {"the monster itself", [](MonsterTest&, TestMonster& m) -> Entity& { return m; }},
        {"while dead",
         [](MonsterTest& t, TestMonster& m) -> Entity& {
             m.SetHealth(0);
             return t.SpawnPrey({3, 0, 0});
         }},
    };
    // Each case gets a fresh monster with no target and no volume. Any valid candidate would be
    // accepted at once, so a null target means that it was refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMonster& monster = SpawnMonster();
        Entity& other = c.make(*this, monster);
        monster.OnAggro(other);
        EXPECT_EQ(monster.target(), nullptr);
    }
}

// Kept at namespace scope because the hook is a lambda without captures.
std::vector<std::pair<ObjectId, ObjectId>> aggroHookCalls;  // (monster, aggressor)

TEST_F(MonsterTest, TheAggroHooksRunWithTheAggressorAfterTheChoice) {
    Hooks().Register<Monster, Entity&>("Monster", "OnAggro_", "OnAggro_TestRecorder", [](Monster& m, Entity& e) {
        // The choice is made before the hooks run.
        aggroHookCalls.emplace_back(m.id(), m.target() == &e ? e.id() : kNoObject);
    });
    TestMonster& monster = SpawnMonster();
    TestPrey& near = SpawnPrey({2, 0, 0});
    TestBystander& bystander = SpawnPrey<TestBystander>({1, 0, 0});
    // Dropped here so that only the two explicit calls below are counted.
    aggroHookCalls.clear();
    monster.OnAggro(near);
    // At distance 1 the bystander is nearer than 0.8 x 2 = 1.6 and would win by distance alone. It
    // is refused for what it is.
    monster.OnAggro(bystander);  // ignored: no hooks either
    ASSERT_EQ(aggroHookCalls.size(), 1u);
    EXPECT_EQ(aggroHookCalls[0], std::make_pair(monster.id(), near.id()));
}

// ---- the aggro volume ----

TEST_F(MonsterTest, TheAggroVolumeIsAChildTriggerSphereOfTheTemplateRadius) {
    TestMonster& monster = SpawnMonster({5, 0, 5}, [](TestMonster& m) { m.aggroRadius = 7; });
    auto* area = h.objects.FindAs<AggroArea>(monster.aggroArea);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->owner(), monster.id());
    // Being a child of the monster's transform is what lets the volume move along with it.
    EXPECT_EQ(area->transform().parent(), &monster.transform());
    const physics::ColliderDesc* desc = h.world.physics().Find(area->collider());
    ASSERT_NE(desc, nullptr);
    EXPECT_TRUE(desc->isTrigger);
    EXPECT_EQ(desc->kind, physics::ShapeKind::Sphere);
    EXPECT_FLOAT_EQ(desc->radius, 7);

    // A radius of 0 creates no area at all, so such a monster reacts only to hits or direct calls.
    TestMonster& hitsOnly = SpawnMonster({}, [](TestMonster& m) { m.aggroRadius = 0; });
    EXPECT_EQ(hitsOnly.aggroArea, kNoObject);
}

TEST_F(MonsterTest, PreyEnteringTheVolumeBecomesTheTarget) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.aggroRadius = 6; });
    TestPrey& prey = SpawnPrey({20, 0, 0});
    h.Step(3);
    EXPECT_EQ(monster.target(), nullptr);  // outside
    // From 20 to 4 crosses the radius of 6. The frames that follow must carry the entry through to
    // the target.
    prey.Warp({4, 0, 0});
    h.Step(2);
    EXPECT_EQ(monster.target(), &prey);
}

TEST_F(MonsterTest, TheVolumeKeepsChoosingTheNearestWhileBothStayInside) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) {
        m.aggroRadius = 12;
        m.skillTemplates.clear();  // stands still, so that only the volume decides
    });
    log::LogCapture quiet;  // "has no skills" every frame with a target
    TestPrey& far = SpawnPrey({10, 0, 0});
    h.Step(2);
    ASSERT_EQ(monster.target(), &far);
    TestPrey& other = SpawnPrey({0, 0, 9});  // inside, but not nearer than 8
    h.Step(3);
    EXPECT_EQ(monster.target(), &far);
    // Still inside: only the stay events see it come nearer.
    other.Warp({0, 0, 5});
    // The limit is still 0.8 x 10 = 8, and 5 is below it, whereas 9 was not.
    h.Step(2);
    EXPECT_EQ(monster.target(), &other);
}

TEST_F(MonsterTest, TheVolumeFollowsTheMonster) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) {
        m.aggroRadius = 4;
        m.followDistance = 50;  // else a target this far from home is given up at once
    });
    TestPrey& prey = SpawnPrey({30, 0, 0});
    h.Step(2);
    ASSERT_EQ(monster.target(), nullptr);
    // The prey stays at 30 and the monster moves to 28, leaving 2 between them, inside the radius
    // of 4. A volume left behind at the origin would never reach the prey.
    monster.Warp({28, 0, 0});
    h.Step(3);
    EXPECT_EQ(monster.target(), &prey);
}

}  // namespace
}  // namespace dm
