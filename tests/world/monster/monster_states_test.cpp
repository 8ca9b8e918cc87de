// The monster's state machine: server start, the skill rotation, chasing, walking home, random walks,
// fleeing from a target in a safe zone, stuns and cancelled casts.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/log.h"
#include "monster_fixture.h"

namespace dm {
namespace {

using test::MonsterTest;
using test::TestMonster;
using test::TestPrey;

// Making a reference to a name that does not exist is no error here; the monster complains about
// it while it is being spawned.
DefinitionRef<ScriptableSkill> Ref(const char* name) { return DefinitionRef<ScriptableSkill>(name); }

TEST_F(MonsterTest, TheServerStartsItWholeWithOneSkillPerTemplateAndHomeWhereItBegan) {
    // The lambda runs before the spawn, so the raised maxima are in place when the server start
    // fills health and mana. The test itself sets neither, and the skills must keep the order of
    // the templates.
    TestMonster& monster = SpawnMonster({7, 0, -3}, [](TestMonster& m) {
        m._healthMax = {250, 0};
        m._manaMax = {80, 0};
        m.skillTemplates = {Ref("Claw"), Ref("Bite"), Ref("Howl")};
    });
    EXPECT_EQ(monster.health(), 250);
    EXPECT_EQ(monster.mana(), 80);
    ASSERT_EQ(monster.skills.Count(), 3);
    EXPECT_EQ(monster.skills[0].name(), "Claw");
    EXPECT_EQ(monster.skills[1].name(), "Bite");
    EXPECT_EQ(monster.skills[2].name(), "Howl");
    EXPECT_FLOAT_EQ(monster.startPosition.x, 7);
    EXPECT_FLOAT_EQ(monster.startPosition.z, -3);
    EXPECT_EQ(monster.state(), states::kIdle);
}

TEST_F(MonsterTest, ASkillTemplateThatNamesNothingIsLoggedAndLeftOut) {
    // The capture has to exist before the spawn, since the message is logged during it.
    log::LogCapture capture;
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.skillTemplates = {Ref("Nothing"), Ref("Bite")}; });
    // The bad reference leaves no gap: Bite was second among the templates and becomes skill 0.
    ASSERT_EQ(monster.skills.Count(), 1);
    EXPECT_EQ(monster.skills[0].name(), "Bite");
    EXPECT_TRUE(capture.Contains("Wolf: skill template 'Nothing' names no skill"));
}

TEST_F(MonsterTest, TheKilledFieldTakesTheFirstBitAfterTheEntity) {
    TestMonster& monster = SpawnMonster();
    // With bits counted from 0, the entity's fields take 0 up to kEntityBits - 1, so the monster's
    // first own field sits at kEntityBits. Code that reads or writes these bits depends on that
    // position.
    EXPECT_EQ(monster._killed.Bit(), Entity::kEntityBits);
    EXPECT_EQ(monster._killed.get(), kNoObject);
}

// ---- the rotation ----

struct RotationCase {
    const char* name;
    // The index of the last skill that was cast, or -1 when there has been none.
    int32_t lastSkill;
    bool ready[3];  // Bite, Claw, Bite: false puts that skill on cooldown
    // The index NextSkill must return, or -1 when no skill is ready.
    int32_t expected;
    // GoogleTest calls this for a failing case, which then shows its name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

class RotationTest : public MonsterTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, TheNextSkillComesAfterTheLastThatWasCastAndMustBeReady) {
    const RotationCase& c = GetParam();
    // Bite fills slots 0 and 2, so the cases tell skills apart by index and not by name.
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.skillTemplates = {Ref("Bite"), Ref("Claw"), Ref("Bite")}; });
    for (int32_t i = 0; i < 3; ++i) {
        if (c.ready[i]) continue;
        // The record is copied, changed and written back through Set. Changing the copy alone
        // would leave the monster's list as it was.
        Skill s = monster.skills[i];
        s.cooldownEnd = h.clock.Now() + 5;
        monster.skills.Set(i, s);
    }
    monster.lastSkill = c.lastSkill;
    EXPECT_EQ(monster.NextSkill(), c.expected);
}

// The search starts one past the last skill, wraps at the end and tries the last skill itself at
// the very end. With last 1 and slot 2 on cooldown it looks at 2, then takes 0. With slots 0 and 2
// both on cooldown it goes 2, 0 and comes back to 1. The lambda at the end turns each name into a
// test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationTest,
    ::testing::Values(RotationCase{"NoneCastYetStartsAtZero", -1, {true, true, true}, 0},
                      RotationCase{"AfterZeroComesOne", 0, {true, true, true}, 1},
                      RotationCase{"AfterTheLastWrapsToZero", 2, {true, true, true}, 0},
                      RotationCase{"SkipsOneOnCooldown", 0, {true, false, true}, 2},
                      RotationCase{"WrapsPastTheCooldown", 1, {true, true, false}, 0},
                      RotationCase{"ComesBackToTheLastWhenOnlyItIsReady", 1, {false, true, false}, 1},
                      RotationCase{"NoneReadyIsMinusOne", 0, {false, false, false}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A record whose skill was removed from the content is passed over like one that is not ready, and the
// fight goes on with the others.
TEST_F(MonsterTest, TheRotationPassesOverARemovedSkill) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.skillTemplates = {Ref("Bite"), Ref("Claw")}; });
    Skill gone = monster.skills[0];
    // The hash is swapped for one that matches no skill of the content, which leaves the record in
    // the list with nothing behind it.
    gone.hash = 987654;
    monster.skills.Set(0, gone);
    monster.lastSkill = 1;
    // After skill 1 the turn would be 0, which is gone, so the search comes round to 1 again.
    EXPECT_EQ(monster.NextSkill(), 1);
    TestPrey& prey = SpawnPrey({1.5f, 0, 0});
    monster.OnAggro(prey);
    // 200 frames of 0.02 s are 4 s, enough for several rounds of Claw with its cast of 0.5 s and
    // cooldown of 1 s. The broken record is met again at each choice and must not throw.
    EXPECT_NO_THROW(h.Step(200));
    EXPECT_LT(prey.health(), 1000);
}

TEST_F(MonsterTest, TwoSkillsAlternateAsTheyAreCast) {
    // Howl is never affordable: the rotation passes over it every time.
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.skillTemplates = {Ref("Bite"), Ref("Howl"), Ref("Claw")}; });
    TestPrey& prey = SpawnPrey({1.5f, 0, 0});
    monster.OnAggro(prey);
    std::vector<int32_t> cast;
    // The loop ends after four casts; the 400 frames are a limit in case the monster stops
    // attacking.
    for (int frame = 0; frame < 400 && cast.size() < 4; ++frame) {
        h.Step();
        // A cast spans many frames, so an index is noted when it differs from the last one noted.
        if (monster.state() == states::kCasting && (cast.empty() || cast.back() != monster.currentSkill.get()))
            cast.push_back(monster.currentSkill.get());
    }
    // Howl sits at index 1 and costs 500 mana where the monster has 100, so the turn passes from 0
    // to 2 and back.
    EXPECT_EQ(cast, (std::vector<int32_t>{0, 2, 0, 2}));
    EXPECT_LT(prey.health(), 1000);
}

TEST_F(MonsterTest, AMonsterWithoutSkillsLogsEveryFrameWithALivingTargetAndNeverAttacks) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.skillTemplates.clear(); });
    TestPrey& prey = SpawnPrey({1, 0, 0});
    monster.OnAggro(prey);
    // The capture starts after the aggro, so the count of 5 is exactly one error for each of the
    // five frames.
    log::LogCapture capture;
    h.Step(5);
    EXPECT_EQ(capture.Count(spdlog::level::err), 5u);
    EXPECT_TRUE(capture.Contains("Wolf has no skills to attack with."));
    EXPECT_EQ(monster.state(), states::kIdle);
    EXPECT_EQ(prey.health(), 1000);
    prey.SetHealth(0);
    h.Step();  // the dead target is dropped
    // Cleared after the frame that drops the dead target, so the next count covers just the frames
    // without a target.
    capture.Clear();
    h.Step(3);
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    EXPECT_EQ(monster.target(), nullptr);
}

// ---- moving ----

TEST_F(MonsterTest, AnOutOfRangeTargetIsChasedToAFifthInsideTheCastRangeThenAttacked) {
    TestMonster& monster = SpawnMonster();
    TestPrey& prey = SpawnPrey({10, 0, 0});
    monster.OnAggro(prey);
    h.Step();  // aggro: Bite is chosen
    ASSERT_EQ(monster.currentSkill.get(), 0);
    h.Step();  // too far to attack: chase
    EXPECT_EQ(monster.state(), states::kMoving);
    // The cast range of 2 times the attack-to-move ratio of 0.8 is 1.6. Stopping there leaves a
    // margin, so a small step by the prey does not put it straight out of range again.
    EXPECT_FLOAT_EQ(monster.agent.stoppingDistance(), 2 * 0.8f);
    // The walk aims at the near side of the prey's collider, not at its centre.
    EXPECT_NEAR(monster.agent.destination().x, 10 - prey.colliderRadius, 0.05);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kCasting; }, 5));
    // Range is measured between the colliders, so the centres may be further apart than 2. That is
    // why the check on the position below is a loose one.
    EXPECT_LE(monster.ClosestDistance(prey), 2.0f);
    EXPECT_GT(monster.position().x, 6);
}

TEST_F(MonsterTest, TheChaseReAimsAtATargetThatMoves) {
    TestMonster& monster = SpawnMonster();
    TestPrey& prey = SpawnPrey({15, 0, 0});
    monster.OnAggro(prey);
    h.Step(3);
    ASSERT_EQ(monster.state(), states::kMoving);
    // The prey jumps from the x axis to the z axis, so a destination kept from before would have a
    // z near 0.
    prey.Warp({0, 0, 15});
    h.Step();
    // The tolerance is wider than in the test above because the wolf has already left home, and
    // the nearest point of the collider shifts with it.
    EXPECT_NEAR(monster.agent.destination().z, 15 - prey.colliderRadius, 0.3);
}

TEST_F(MonsterTest, ATargetTooFarFromHomeIsGivenUpAndTheMonsterWalksHome) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.followDistance = 12; });
    TestPrey& prey = SpawnPrey({8, 0, 0});
    monster.OnAggro(prey);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kMoving; }, 1));
    prey.Warp({20, 0, 0});  // 12.5 from home to its collider
    // A single frame drops the target and the chosen skill and turns the walk round. The state is
    // moving before and after, so the destination is what tells the two walks apart.
    h.Step();
    EXPECT_EQ(monster.target(), nullptr);
    EXPECT_EQ(monster.currentSkill.get(), -1);
    EXPECT_EQ(monster.state(), states::kMoving);
    EXPECT_NEAR(monster.agent.destination().x, 0, 0.05);
    // The way home has no margin: with the 1.6 left over from the chase, the monster would stop
    // short of its start position.
    EXPECT_FLOAT_EQ(monster.agent.stoppingDistance(), 0);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kIdle; }, 5));
    EXPECT_NEAR(Distance(monster.position(), monster.startPosition), 0, 0.05);
}

TEST_F(MonsterTest, ATargetJustInsideTheFollowDistanceIsKept) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.followDistance = 12; });
    // The centre is beyond the follow distance of 12, so this target would be lost if the distance
    // were measured to it instead of to the collider.
    TestPrey& prey = SpawnPrey({12.4f, 0, 0});  // its collider is 11.9 from home
    monster.OnAggro(prey);
    h.Step(3);
    EXPECT_EQ(monster.target(), &prey);
    EXPECT_EQ(monster.state(), states::kMoving);
}

TEST_F(MonsterTest, RandomWalksStayWithinTheMoveDistanceOfHome) {
    TestMonster& monster = SpawnMonster({10, 0, 10}, [](TestMonster& m) {
        m.moveProbability = 1000;  // a walk in every idle frame
        m.moveDistance = 4;
    });
    int walks = 0;
    float farthest = 0;
    for (int frame = 0; frame < 3000 && walks < 40; ++frame) {
        // The state is noted before the step, so that each walk is counted once, in the frame
        // where idle turns into moving and the destination is new.
        std::string before = monster.state();
        h.Step();
        if (before == states::kIdle && monster.state() == states::kMoving) {
            ++walks;
            Vector3 to = monster.agent.destination();
            // Flat leaves the height out, since the move distance is a radius on the ground. The
            // farthest walk is kept to show the spread at the end.
            farthest = std::max(farthest, Distance(to.Flat(), monster.startPosition.Flat()));
            EXPECT_LE(Distance(to.Flat(), monster.startPosition.Flat()), 4.0f + 1e-3f);
        }
    }
    EXPECT_EQ(walks, 40);
    EXPECT_GT(farthest, 2.0f);  // the whole disc, not only its middle
}

TEST_F(MonsterTest, WithoutMoveProbabilityTheMonsterStandsStill) {
    TestMonster& monster = SpawnMonster({10, 0, 10});
    // SpawnMonster has set the move probability to 0, and 20 s give a stray walk ample time to
    // show.
    h.StepFor(20);
    EXPECT_EQ(monster.state(), states::kIdle);
    EXPECT_NEAR(Distance(monster.position(), monster.startPosition), 0, 1e-3);
}

TEST_F(MonsterTest, AWalkEndsInIdle) {
    TestMonster& monster = SpawnMonster();
    // The destination is given before the state is set, so that the next frame finds a walk under
    // way and does not take it for finished. There is no target, so this is a plain walk and not a
    // chase.
    monster.Navigate({3, 0, 0}, 0);
    monster._state = states::kMoving;
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kIdle; }, 3));
    EXPECT_NEAR(monster.position().x, 3, 0.05);
}

// ---- safe zones ----

TEST_F(MonsterTest, ATargetInASafeZoneMakesTheMonsterVanishAndComeBackHomeLater) {
    // The box reaches 3 to each side, so it covers x from 17 to 23 and the prey will land in its
    // middle.
    SafeZone({20, 0, 0}, 3);
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) {
        m.respawnTime = 4;
        m._healthMax = {300, 0};
        m.lootGoldMin = 5;
        m.lootGoldMax = 6;
    });
    TestPrey& prey = SpawnPrey({10, 0, 0});
    monster.OnAggro(prey);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kMoving; }, 1));
    // The monster is hurt before it flees, so that the full 300 at the end shows that coming back
    // heals it.
    monster.SetHealth(120);
    // Kept from before the flight, to show that fleeing leaves the corpse time alone although the
    // state becomes dead.
    double deathTimeEnd = monster.deathTimeEnd;
    prey.Warp({20, 0, 0});
    // Out of reach it is chased first; within reach of a target in the zone the monster flees.
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kDead; }, 5));
    EXPECT_LE(monster.ClosestDistance(prey), 2.0f);
    double fled = h.clock.Now();
    EXPECT_EQ(monster.target(), nullptr);
    EXPECT_EQ(monster.currentSkill.get(), -1);
    EXPECT_DOUBLE_EQ(monster.deathTimeEnd, deathTimeEnd);  // no death of its own: no loot either
    // The flight sets the respawn time by itself, 4 s from the frame in which it happened.
    EXPECT_NEAR(monster.respawnTimeEnd, fled + 4, 1e-9);
    h.Step();
    EXPECT_TRUE(monster.IsHidden());  // at once, the old corpse time being long over
    // At least 5 gold would be there if loot had been rolled as for a real death.
    EXPECT_EQ(monster.gold(), 0);
    EXPECT_TRUE(monster.inventory.empty());

    // The way back goes through the same respawn time as after a death: visible again, at full
    // health and at home.
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kIdle; }, 5));
    EXPECT_NEAR(h.clock.Now(), fled + 4, 0.05);
    EXPECT_FALSE(monster.IsHidden());
    EXPECT_EQ(monster.health(), 300);
    EXPECT_NEAR(Distance(monster.position(), monster.startPosition), 0, 0.05);
}

// ---- stuns and casts ----

TEST_F(MonsterTest, AStunDuringACastCancelsItAndWearsOffIntoIdle) {
    TestMonster& monster = SpawnMonster();
    TestPrey& prey = SpawnPrey({1.5f, 0, 0});
    monster.OnAggro(prey);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kCasting; }, 1));
    // The stun is set as a point in time, not as a duration, and the monster sees it in its next
    // frame.
    monster.stunTimeEnd = h.clock.Now() + 1;
    h.Step();
    EXPECT_EQ(monster.state(), states::kStunned);
    EXPECT_EQ(monster.currentSkill.get(), -1);
    const double stunEnd = monster.stunTimeEnd;
    // Waiting stops at the first frame without the stun, which leaves no time for a second cast to
    // land before the prey's health is checked.
    ASSERT_TRUE(StepUntil([&] { return monster.state() != states::kStunned; }, 2));
    EXPECT_EQ(monster.state(), states::kIdle);
    // The end is noticed at a frame, so it may come up to one step of 0.02 s late; 0.03 allows for
    // that.
    EXPECT_NEAR(h.clock.Now(), stunEnd, 0.03);
    EXPECT_EQ(prey.health(), 1000);  // the cancelled cast hit nothing
}

TEST_F(MonsterTest, AFinishedCastHitsRemembersTheSkillAndReturnsToIdle) {
    TestMonster& monster = SpawnMonster();
    TestPrey& prey = SpawnPrey({1.5f, 0, 0});
    monster.OnAggro(prey);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kCasting; }, 1));
    ASSERT_TRUE(StepUntil([&] { return monster.state() != states::kCasting; }, 1));
    EXPECT_EQ(monster.state(), states::kIdle);
    EXPECT_EQ(prey.health(), 1000 - (5 - 1));  // Bite's 5 less the prey's defense of 1
    // The index moves from currentSkill, which is cleared, to lastSkill, from which NextSkill
    // continues the rotation.
    EXPECT_EQ(monster.lastSkill, 0);
    EXPECT_EQ(monster.currentSkill.get(), -1);
}

// Each case pairs a skill with one of two ways to lose the target and names the state expected one
// frame later.
struct CancelCase {
    const char* name;
    const char* skill;
    bool killTarget;  // else the target is removed
    std::string stateAfter;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class CancelCastTest : public MonsterTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelCastTest, OnlySkillsThatSaySoAreCancelledWhenTheTargetGoes) {
    const CancelCase& c = GetParam();
    TestMonster& monster = SpawnMonster({}, [&](TestMonster& m) { m.skillTemplates = {Ref(c.skill)}; });
    TestPrey& prey = SpawnPrey({1.5f, 0, 0});
    monster.OnAggro(prey);
    ASSERT_TRUE(StepUntil([&] { return monster.state() == states::kCasting; }, 1));
    // A killed prey is still in the world with no health, while a destroyed one can no longer be
    // found as a target. The monster has to cope with both.
    if (c.killTarget) prey.SetHealth(0);
    else h.objects.Destroy(prey.id());
    // One frame is far less than the cast time of 0.5 s, so a Claw that is not cancelled must
    // still be casting.
    h.Step();
    EXPECT_EQ(monster.state(), c.stateAfter);
}

// Bite sets cancelCastIfTargetDied and Claw does not, so the skill decides the outcome and the way
// the target goes makes no difference.
INSTANTIATE_TEST_SUITE_P(Cases, CancelCastTest,
                         ::testing::Values(CancelCase{"BiteCancelsOnDeath", "Bite", true, states::kIdle},
                                           CancelCase{"BiteCancelsWhenGone", "Bite", false, states::kIdle},
                                           CancelCase{"ClawKeepsCastingOnDeath", "Claw", true, states::kCasting},
                                           CancelCase{"ClawKeepsCastingWhenGone", "Claw", false, states::kCasting}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterTest, ASkillRequestWhoseTargetCheckFailsDropsTheTarget) {
    TestMonster& monster = SpawnMonster();
    // The bystander is alive and in range, so the request fails on whether it may be attacked and
    // on nothing else.
    auto& bystander = SpawnPrey<test::TestBystander>({1.5f, 0, 0});
    monster.SetTarget(&bystander);  // a target it may not attack (set from outside, not by aggro)
    monster.currentSkill = 0;
    h.Step();
    EXPECT_EQ(monster.state(), states::kIdle);
    // Losing the target as well as the request keeps the monster from asking again for an attack
    // it may not make.
    EXPECT_EQ(monster.target(), nullptr);
    EXPECT_EQ(monster.currentSkill.get(), -1);
}

TEST_F(MonsterTest, ASkillRequestThatCannotBePaidKeepsTheTarget) {
    TestMonster& monster = SpawnMonster({}, [](TestMonster& m) { m.skillTemplates = {Ref("Howl")}; });
    TestPrey& prey = SpawnPrey({1.5f, 0, 0});
    monster.OnAggro(prey);
    // Set by hand because NextSkill passes over a skill that cannot be paid, so the rotation would
    // not bring the monster here.
    monster.currentSkill = 0;  // as if chosen; Howl costs more mana than there is
    h.Step();
    EXPECT_EQ(monster.state(), states::kIdle);
    // The prey itself is a valid target, so the request alone is cleared. In the test above the
    // fault lies with the target, and there it is dropped.
    EXPECT_EQ(monster.target(), &prey);
    EXPECT_EQ(monster.currentSkill.get(), -1);
}

TEST_F(MonsterTest, AnUnknownStateIsLoggedAndBecomesIdle) {
    TestMonster& monster = SpawnMonster();
    // The state is plain text, so any value can get into it. The monster must recover within one
    // frame and not stay stuck in a state that no branch handles.
    monster._state = "FLYING";
    log::LogCapture capture;
    h.Step();
    EXPECT_EQ(monster.state(), states::kIdle);
    EXPECT_TRUE(capture.Contains("invalid state:FLYING"));
}

}  // namespace
}  // namespace dm
