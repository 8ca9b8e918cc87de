// The monster's hook lists in their order, and what clients show: facing the target while casting, the
// loot indicator, and the animation flags.
#include <gtest/gtest.h>

#include "engine/core/hooks.h"
#include "monster_fixture.h"

namespace dm {
namespace {

using test::MonsterTest;
using test::TestMonster;
using test::TestPrey;

// The hooks that ran on monsters, as "Class.Prefix", while recording.
std::vector<std::string> hookLog;
// Registered hooks outlive the test that added them, so this flag keeps them silent outside the
// stretches a test wants to see.
bool recording = false;

void RegisterRecorders() {
    // The generic lambda fits any hook that takes one object. OnAggro_ also passes the other
    // entity, so it needs a lambda of its own.
    auto record = [](const char* what) {
        return [what](auto&) {
            if (recording) hookLog.push_back(what);
        };
    };
    auto& hooks = Hooks();
    // Entity hooks run for prey as well, so the cast filters out whatever is not a monster.
    hooks.Register<Entity>("Entity", "OnCreated_", "OnCreated_MonsterTestRecorder", [](Entity& e) {
        if (recording && dynamic_cast<Monster*>(&e)) hookLog.push_back("Entity.OnCreated_");
    });
    hooks.Register<Entity>("Entity", "OnServerStarted_", "OnServerStarted_MonsterTestRecorder", [](Entity& e) {
        if (recording && dynamic_cast<Monster*>(&e)) hookLog.push_back("Entity.OnServerStarted_");
    });
    hooks.Register<Entity>("Entity", "OnDeath_", "OnDeath_MonsterTestRecorder", [](Entity& e) {
        if (recording && dynamic_cast<Monster*>(&e)) hookLog.push_back("Entity.OnDeath_");
    });
    hooks.Register<Monster>("Monster", "OnCreated_", "OnCreated_TestRecorder", record("Monster.OnCreated_"));
    hooks.Register<Monster>("Monster", "OnBegin_", "OnBegin_TestRecorder", record("Monster.OnBegin_"));
    hooks.Register<Monster>("Monster", "OnServerStarted_", "OnServerStarted_TestRecorder",
                            record("Monster.OnServerStarted_"));
    hooks.Register<Monster>("Monster", "UpdateClient_", "UpdateClient_TestRecorder", record("Monster.UpdateClient_"));
    hooks.Register<Monster>("Monster", "AfterUpdate_", "AfterUpdate_TestRecorder", record("Monster.AfterUpdate_"));
    hooks.Register<Monster, Entity&>("Monster", "OnAggro_", "OnAggro_OrderRecorder", [](Monster&, Entity&) {
        if (recording) hookLog.push_back("Monster.OnAggro_");
    });
    hooks.Register<Monster>("Monster", "OnDeath_", "OnDeath_TestRecorder", record("Monster.OnDeath_"));
}

// Both roles are on, so one process acts as server and client and the client hooks run too. The
// destructor stops recording even when a failed ASSERT leaves a test early.
class HostMonsterTest : public MonsterTest {
protected:
    HostMonsterTest() : MonsterTest({true, true}) { RegisterRecorders(); }
    ~HostMonsterTest() override { recording = false; }
};

TEST_F(HostMonsterTest, TheHooksRunInLifecycleOrder) {
    hookLog.clear();
    recording = true;
    // The monster is built by hand because SpawnMonster also steps a frame, which would mix the
    // hooks of the spawn with those of the first frame.
    auto m = std::make_unique<TestMonster>();
    m->moveProbability = 0;
    m->aggroRadius = 0;
    auto& monster = static_cast<TestMonster&>(h.world.Spawn(std::move(m), {}));
    // Spawn runs these four before it returns, the entity's hook ahead of the monster's in each
    // pair. OnBegin_ waits for the first frame.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"Entity.OnCreated_", "Monster.OnCreated_", "Entity.OnServerStarted_",
                                                 "Monster.OnServerStarted_"}));
    hookLog.clear();
    h.Step();
    EXPECT_EQ(hookLog, (std::vector<std::string>{"Monster.OnBegin_", "Monster.UpdateClient_", "Monster.AfterUpdate_"}));

    TestPrey& prey = SpawnPrey({1, 0, 0});
    hookLog.clear();
    prey.DealDamageAt(monster, 10);
    monster.SetHealth(0);
    h.Step();
    // OnAggro_ runs inside DealDamageAt. Setting the health to 0 runs no hook by itself: the death
    // is handled in the next frame, after UpdateClient_ and before AfterUpdate_.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"Monster.OnAggro_", "Monster.UpdateClient_", "Entity.OnDeath_",
                                                 "Monster.OnDeath_", "Monster.AfterUpdate_"}));
}

// The default roles of MonsterTest are server without client. Recording starts after SpawnMonster,
// whose frame has already used up OnBegin_, so an idle monster has just UpdateClient_ and
// AfterUpdate_ left to run, and neither may appear.
TEST_F(MonsterTest, ADedicatedServerRunsNoClientHooks) {
    RegisterRecorders();
    SpawnMonster();
    hookLog.clear();
    recording = true;
    h.Step(3);
    recording = false;
    EXPECT_TRUE(hookLog.empty());
}

TEST_F(HostMonsterTest, TheLootIndicatorPlaysWhileTheCorpseHasLoot) {
    // A minimum of 7 gold makes sure that the corpse holds something, whatever amount is rolled.
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) {
        m.lootIndicator = "LootSparkle";
        m.lootGoldMin = 7;
        m.lootGoldMax = 8;
    });
    EXPECT_FALSE(monster.lootIndicatorPlaying);
    monster.SetHealth(0);
    h.Step(2);
    ASSERT_EQ(monster.state(), states::kDead);
    EXPECT_TRUE(monster.lootIndicatorPlaying);
    // No drop chances are set here, so the gold is all the loot there is and taking it empties the
    // corpse.
    monster.SetGold(0);  // looted
    h.Step();
    EXPECT_FALSE(monster.lootIndicatorPlaying);
}

// The assertion on HasLoot rules out an empty corpse as the reason for the silence. What is
// missing is the indicator, which this monster does not set.
TEST_F(HostMonsterTest, WithoutAnIndicatorNothingPlays) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.lootGoldMin = m.lootGoldMax = 7; });
    monster.SetHealth(0);
    h.Step(2);
    ASSERT_TRUE(monster.HasLoot());
    EXPECT_FALSE(monster.lootIndicatorPlaying);
}

// One monster is led through walking, casting, stun and death, and each phase checks that the flag
// of the phase before has gone out.
TEST_F(HostMonsterTest, TheAnimationFlagsFollowTheStateAndTheSkillBeingCast) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) {
        m.skillTemplates = {DefinitionRef<ScriptableSkill>("Bite"), DefinitionRef<ScriptableSkill>("Claw")};
    });
    TestPrey& prey = SpawnPrey({6, 0, 0});
    monster.OnAggro(prey);
    // The prey stands 6 away with a cast range of 2, so there is a walk to watch. Waiting for a
    // velocity as well as the state means the flags are read while the agent really moves.
    ASSERT_TRUE(StepUntil(
        [&] { return monster.state() == states::kMoving && monster.agent.velocity().SqrMagnitude() > 0; }, 1));
    h.Step();
    EXPECT_TRUE(monster.animation.moving);
    EXPECT_FALSE(monster.animation.casting);

    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kCasting; }, 3));
    EXPECT_FALSE(monster.animation.moving);
    EXPECT_TRUE(monster.animation.casting);
    // The skill flags are kept by name, and both skills have an entry. Claw is next in the
    // rotation but must stay false while Bite is cast.
    EXPECT_TRUE(monster.animation.skills.at("Bite"));
    EXPECT_FALSE(monster.animation.skills.at("Claw"));

    // The stun falls in the middle of the cast, so both flags would be up together if the stun did
    // not end the cast.
    monster.stunTimeEnd = h.clock.Now() + 1;
    h.Step();
    EXPECT_TRUE(monster.animation.stunned);
    EXPECT_FALSE(monster.animation.casting);

    // Almost the whole second of stun is still to run here, so this shows that death takes
    // precedence over it.
    monster.SetHealth(0);
    h.Step();
    EXPECT_TRUE(monster.animation.dead);
    EXPECT_FALSE(monster.animation.stunned);
}

// The prey is within the cast range of 2 from the start, so the monster has no need to walk and
// the turn must come from casting.
TEST_F(HostMonsterTest, ACastingMonsterFacesItsTarget) {
    TestMonster& monster = SpawnMonster();
    TestPrey& prey = SpawnPrey({0, 0, -1.5f});
    monster.OnAggro(prey);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kCasting; }, 1));
    // One more frame in the casting state gives the monster time to turn before its direction is
    // read.
    h.Step();
    Vector3 forward = monster.transform().forward();
    EXPECT_NEAR(forward.x, 0, 1e-4);
    // The prey lies along negative z, so a unit forward vector has to be close to (0, 0, -1).
    EXPECT_NEAR(forward.z, -1, 1e-4);
}

}  // namespace
}  // namespace dm
