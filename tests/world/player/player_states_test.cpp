// The player's state machine, state by state: the rows that decide something, and the order in which
// they are tested where two apply at once.
#include <gtest/gtest.h>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "player_fixture.h"

namespace dm {
namespace {

using test::PlayerTest;
using test::TestMount;

// Each test puts the player into a situation by writing fields or calling commands, lets the
// harness run frames with h.Step() or h.StepFor(), and then reads the state, the target and the
// skill fields. A command during a frame gap is mostly just a stored request, so requests set
// before one step compete in that same frame, and the outcome shows which of them the state tests
// first. The fixture supplies a player and a wolf. Two derived fixtures enter TRADING and CRAFTING
// in their constructors, so their tests begin inside those states.
class PlayerStatesTest : public PlayerTest {
protected:
    // Ayla with Strike (index 0), Fireball (1) and Mend (2), facing a wolf in Strike's range. She does
    // not recover, so that health and mana show exactly what casts did.
    PlayerStatesTest()
        : ayla(SpawnPlayer("Ayla", {},
                           [](Player& p) {
                               p.healthRecovery = false;
                               p.manaRecovery = false;
                               AddSkill(p, "Strike");
                               AddSkill(p, "Fireball");
                               AddSkill(p, "Mend");
                           })),
          wolf(SpawnMonster({2, 0, 0})) {}

    // Both name each other: the next frame starts the trade.
    void AgreeToTrade(Player& a, Player& b) {
        // The match goes by name, so writing the two fields stands for both players having asked.
        a.tradeRequestFrom = b.name();
        b.tradeRequestFrom = a.name();
    }

    // Casts `skill` at the wolf from IDLE; the cast has started when this returns.
    void StartCasting(int32_t skill) {
        ayla.SetTarget(&wolf);
        ayla.CmdUseSkill(skill);
        h.Step();
        // A fatal assertion in a helper leaves just the helper: after a failed start the calling
        // test still runs on.
        ASSERT_EQ(ayla.state(), states::kCasting);
    }

    // References into the harness's world, not owned here. An object removed with
    // h.objects.Destroy must not be used through them afterwards.
    Player& ayla;
    Monster& wolf;
};

// ---- IDLE ----

TEST_F(PlayerStatesTest, IdleCastsARequestedSkillInRange) {
    StartCasting(0);
    EXPECT_EQ(ayla.currentSkill.get(), 0);
    EXPECT_EQ(ayla.nextTarget(), &wolf);  // remembered in case the cast retargets
    EXPECT_GT(ayla.skills[0].castTimeEnd, h.clock.Now());
    EXPECT_EQ(calls.Count<&Entity::RpcSkillCastStarted>(), 1u);
}

TEST_F(PlayerStatesTest, IdleDropsARequestThatFailsItsChecks) {
    // 10 m against Strike's range of 3. IDLE drops the failed request at once, so currentSkill is
    // back at -1 after one frame, while the chosen target stays. MOVING treats the same failure
    // differently, see MovingKeepsAFailedRequest.
    wolf.Warp({10, 0, 0});  // out of Strike's range
    ayla.SetTarget(&wolf);
    ayla.CmdUseSkill(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(ayla.nextTarget(), nullptr);
    EXPECT_EQ(ayla.target(), &wolf);
}

TEST_F(PlayerStatesTest, IdleKeepsARequestWhileMounted) {
    // Being mounted takes both the id in _activeMount and a mount with health left. That is why
    // the horse gets 10 health here and why setting it to 0 below is enough to dismount, with the
    // id unchanged.
    TestMount& horse = h.Spawn<TestMount>({0, 0, 1});
    horse._health.Assign(10);
    ayla._activeMount = horse.id();
    ayla.SetTarget(&wolf);
    ayla.CmdUseSkill(0);
    // Three frames, to show that the request is held back and not dropped in a later frame.
    h.Step(3);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.currentSkill.get(), 0);
    horse.SetHealth(0);  // dismounted: the request goes through
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCasting);
}

TEST_F(PlayerStatesTest, IdleCancelClearsTheTarget) {
    ayla.SetTarget(&wolf);
    ayla.CmdCancelAction();
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.target(), nullptr);
    // The flag is used up by the frame that acts on it. If it stayed set, the next target chosen
    // in IDLE would be cleared as well.
    EXPECT_FALSE(ayla.cancelActionRequested);
}

TEST_F(PlayerStatesTest, IdleMoveStartDropsTheRequestedSkill) {
    // The wolf stands 2 m away, within Strike's 3, so the cast would have passed its range check.
    // The skill is lost because the movement started in the same frame.
    ayla.SetTarget(&wolf);
    ayla.CmdUseSkill(0);
    WalkAway(ayla);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kMoving);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
}

TEST_F(PlayerStatesTest, IdleStunStopsMovementBeforeAnythingElse) {
    // A stun, a skill request and a path are all pending in one frame. The stun decides the state
    // and also takes the path away from the agent.
    ayla.stunTimeEnd = h.clock.Now() + 1;
    ayla.CmdUseSkill(0);
    WalkAway(ayla);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kStunned);
    EXPECT_FALSE(ayla.agent.hasPath());
}

TEST_F(PlayerStatesTest, IdleDeathComesBeforeAStun) {
    ayla._experience = 40;
    ayla.stunTimeEnd = h.clock.Now() + 1;
    ayla.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kDead);
    // Fatal on purpose: back() on an empty list is undefined.
    ASSERT_FALSE(ayla.infoLines.empty());
    // The level needs 100, of which the death costs all: the 40 she had are what she lost.
    EXPECT_EQ(ayla.infoLines.back(), "You died and lost 40 experience.");
    EXPECT_EQ(ayla.experience(), 0);
}

TEST_F(PlayerStatesTest, IdleStartsCraftingOnRequest) {
    // Written straight into the field, so that a skill is already pending when crafting starts. It
    // must not survive the change to CRAFTING, or it could be cast afterwards.
    ayla.currentSkill = 0;
    ayla.craftingRequested = true;
    ayla.craftingTimeEnd = h.clock.Now() + 1;
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCrafting);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_FALSE(ayla.craftingRequested);
}

TEST_F(PlayerStatesTest, AMutualTradeRequestStartsTradingForBoth) {
    Player& bram = SpawnPlayer("Bram", {1, 0, 0});
    AgreeToTrade(ayla, bram);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kTrading);
    EXPECT_EQ(bram.state(), states::kTrading);
    EXPECT_EQ(ayla.target(), &bram);
    EXPECT_EQ(bram.target(), &ayla);
}

TEST_F(PlayerStatesTest, AOneSidedRequestStartsNothing) {
    Player& bram = SpawnPlayer("Bram", {1, 0, 0});
    bram.tradeRequestFrom = "Ayla";
    h.Step(2);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(bram.state(), states::kIdle);
    // A partner who is not online cannot trade either.
    ayla.tradeRequestFrom = "Nobody";
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
}

TEST_F(PlayerStatesTest, APendingCancelDelaysATradeByOneFrame) {
    Player& bram = SpawnPlayer("Bram", {1, 0, 0});
    // The cancel is tested before the trade. The first frame uses it up and stays in IDLE; the
    // names of the request are untouched by that, so the second frame finds them and starts the
    // trade.
    ayla.CmdCancelAction();
    AgreeToTrade(ayla, bram);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kTrading);
}

// ---- MOVING ----

TEST_F(PlayerStatesTest, MovingEndsWhenTheAgentStops) {
    WalkAway(ayla);
    h.Step();
    ASSERT_EQ(ayla.state(), states::kMoving);
    ayla.ResetMovement();
    // The test allows two frames between the agent's stop and the return to IDLE.
    h.Step(2);
    EXPECT_EQ(ayla.state(), states::kIdle);
}

TEST_F(PlayerStatesTest, MovingCastsWithoutStopping) {
    wolf.Warp({0, 0, 2});  // ahead, on the way
    WalkAway(ayla);
    h.Step();
    ASSERT_EQ(ayla.state(), states::kMoving);
    ayla.SetTarget(&wolf);
    ayla.CmdUseSkill(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCasting);
    // Starting a cast leaves the path alone, unlike a stun, a trade or crafting, which clear it.
    EXPECT_TRUE(ayla.agent.hasPath());
}

TEST_F(PlayerStatesTest, MovingKeepsAFailedRequest) {
    // 20 m and growing against a range of 3, so the check fails in each of the three frames. The
    // request stays in currentSkill all the same, where IDLE would have reset it to -1.
    wolf.Warp({0, 0, -20});  // behind, out of range
    WalkAway(ayla);
    h.Step();
    ayla.SetTarget(&wolf);
    ayla.CmdUseSkill(0);
    h.Step(3);
    EXPECT_EQ(ayla.state(), states::kMoving);
    EXPECT_EQ(ayla.currentSkill.get(), 0);
}

TEST_F(PlayerStatesTest, MovingCancelDropsTheSkillAndLetsTheClientStop) {
    WalkAway(ayla);
    h.Step();
    // Set directly, so that no target or range check can drop the skill before the cancel does.
    ayla.currentSkill = 0;
    ayla.CmdCancelAction();
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    // The cancel changes the state and the skill but leaves the server's agent its path. Clearing
    // it here would change what this test pins down.
    EXPECT_TRUE(ayla.agent.hasPath());
}

TEST_F(PlayerStatesTest, MovingIntoATradeStopsTheAgent) {
    Player& bram = SpawnPlayer("Bram", {1, 0, 0});
    WalkAway(ayla);
    h.Step();
    ASSERT_EQ(ayla.state(), states::kMoving);
    // The names are filled in after she is already moving, so the trade is found by MOVING and not
    // by IDLE.
    AgreeToTrade(ayla, bram);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kTrading);
    EXPECT_EQ(ayla.target(), &bram);
    EXPECT_FALSE(ayla.agent.hasPath());
}

TEST_F(PlayerStatesTest, MovingIntoCraftingStopsTheAgent) {
    WalkAway(ayla);
    h.Step();
    ASSERT_EQ(ayla.state(), states::kMoving);
    ayla.craftingRequested = true;
    ayla.craftingTimeEnd = h.clock.Now() + 5;
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCrafting);
    EXPECT_FALSE(ayla.agent.hasPath());
}

// ---- CASTING ----

TEST_F(PlayerStatesTest, ACastFinishesAfterItsCastTime) {
    StartCasting(0);
    // Strike takes 1 s: at 0.9 s nothing has landed, at 1.1 s it has. Damage, the reset of
    // currentSkill and the cooldown come at the end of the cast, not at its start.
    h.StepFor(0.9);
    EXPECT_EQ(ayla.state(), states::kCasting);
    EXPECT_EQ(wolf.health(), 100);
    h.StepFor(0.2);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(wolf.health(), 100 - 1 - 5);  // the player's damage plus the skill's
    EXPECT_GT(ayla.skills[0].cooldownEnd, h.clock.Now());
}

TEST_F(PlayerStatesTest, ACastWhileMovingNeverFinishesUntilThePlayerStops) {
    StartCasting(0);
    const Vector3 start = ayla.position();
    WalkAway(ayla);
    // Three seconds is well past Strike's one, yet the cast stays open and the wolf unhurt,
    // because its end is not handled while the player is moving.
    h.StepFor(3);
    EXPECT_EQ(ayla.state(), states::kCasting);
    EXPECT_EQ(wolf.health(), 100);
    // Back in Strike's reach before she stops: a cast lands only in range (see the range cases below).
    ayla.Warp(start);
    ayla.ResetMovement();
    h.Step(2);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(wolf.health(), 94);
}

TEST_F(PlayerStatesTest, SetTargetDuringACastWaitsForTheCastToEnd) {
    Monster& bear = SpawnMonster({-2, 0, 0});
    StartCasting(0);
    // While a cast runs, the command writes nextTarget and leaves target alone, so the Strike
    // still hits the wolf (100 - 6 = 94). When the cast ends, the bear moves from nextTarget to
    // target and nextTarget is emptied.
    ayla.CmdSetTarget(bear.id());
    EXPECT_EQ(ayla.target(), &wolf);
    EXPECT_EQ(ayla.nextTarget(), &bear);
    h.StepFor(1.1);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(wolf.health(), 94);  // the cast kept its target
    EXPECT_EQ(bear.health(), 100);
    EXPECT_EQ(ayla.target(), &bear);
    EXPECT_EQ(ayla.nextTarget(), nullptr);
}

TEST_F(PlayerStatesTest, AHealThatRetargetsGivesTheEnemyBackAfterTheCast) {
    ayla.SetHealth(500);
    // Mend's target check makes the caster its own target. The wolf survives in nextTarget, which
    // was filled when the cast started, and comes back after the heal has raised her health from
    // 500 to 600.
    StartCasting(2);  // Mend, with the wolf targeted
    EXPECT_EQ(ayla.target(), &ayla);
    EXPECT_EQ(ayla.nextTarget(), &wolf);
    h.StepFor(1.1);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.health(), 600);
    EXPECT_EQ(ayla.target(), &wolf);
}

TEST_F(PlayerStatesTest, CancelEndsTheCastAndRestoresTheTarget) {
    ayla.SetHealth(500);
    StartCasting(2);
    ayla.CmdCancelAction();
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(ayla.target(), &wolf);
    // Waits beyond the time Mend would have needed, so that a heal arriving late would show.
    // Effect and mana cost both belong to the end of a cast, which a cancel never reaches.
    h.StepFor(1.5);
    EXPECT_EQ(ayla.health(), 500);  // nothing healed
    EXPECT_EQ(ayla.mana(), 100);    // nothing paid
}

TEST_F(PlayerStatesTest, AStunBreaksTheCast) {
    StartCasting(0);
    ayla.stunTimeEnd = h.clock.Now() + 0.5;
    h.Step();
    EXPECT_EQ(ayla.state(), states::kStunned);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    // Long enough for the stun of 0.5 s to run out and for Strike's original end time to pass. The
    // broken cast must not be resumed or land after the stun.
    h.StepFor(1);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(wolf.health(), 100);
}

TEST_F(PlayerStatesTest, ACastGivenUpWhenItsTargetDies) {
    // Fireball gives up in the next frame when its target dies, whereas Strike in the next test
    // keeps casting. The choice belongs to the skill, so the two tests need different ones. Mana
    // is still 100 because the cost is not taken at the start.
    StartCasting(1);  // Fireball
    wolf.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(ayla.mana(), 100);
}

TEST_F(PlayerStatesTest, ACastThatKeepsGoingFailsAtItsEndWithoutCost) {
    // Taken before the cast, to be compared at its end. The skill's checks count again when the
    // cast time is over; with the target dead they fail, and a failed end starts no cooldown.
    const double readySince = ayla.skills[0].cooldownEnd;
    StartCasting(0);  // Strike does not give up on a dead target
    wolf.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCasting);
    h.StepFor(1.1);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.skills[0].cooldownEnd, readySince);  // no cooldown started
}

TEST_F(PlayerStatesTest, ASkillAskedForDuringACastLeavesTheCastAloneAndFollowsIt) {
    wolf.healthRecovery = false;  // its health shows exactly what landed
    StartCasting(0);  // Strike: 1 s
    // Copies from before the second request. Comparing their end times later shows that the
    // request neither restarted the Strike nor began the Fireball early.
    const Skill strike = ayla.skills[0];
    const Skill fireball = ayla.skills[1];
    ayla.CmdUseSkill(1);
    EXPECT_EQ(ayla.currentSkill.get(), 0) << "the running cast is untouched";
    EXPECT_EQ(ayla.nextSkill, 1);
    h.StepFor(0.5);
    EXPECT_EQ(ayla.state(), "CASTING");
    EXPECT_EQ(ayla.currentSkill.get(), 0);
    EXPECT_EQ(ayla.skills[0].castTimeEnd, strike.castTimeEnd);
    EXPECT_EQ(ayla.skills[1].castTimeEnd, fireball.castTimeEnd) << "nothing of the Fireball started";
    EXPECT_EQ(wolf.health(), 100);

    // 0.5 + 0.6 = 1.1 s, just past Strike's 1 s. In that span the Strike lands, nextSkill moves to
    // currentSkill and the Fireball starts its own full cast time.
    h.StepFor(0.6);
    EXPECT_EQ(wolf.health(), 94) << "the Strike landed after its cast time";
    EXPECT_EQ(ayla.state(), "CASTING");
    EXPECT_EQ(ayla.currentSkill.get(), 1) << "then the Fireball began as a cast of its own";
    EXPECT_EQ(ayla.nextSkill, -1);
    EXPECT_GT(ayla.skills[1].castTimeEnd, h.clock.Now());
    // Strike costs no mana, and the Fireball has started but not paid yet. Its 10 mana go when it
    // lands, together with its damage of 51 (1 from the player, 50 from the skill).
    EXPECT_EQ(ayla.mana(), 100);
    h.StepFor(2.1);
    EXPECT_EQ(wolf.health(), 94 - 51);
    EXPECT_EQ(ayla.mana(), 90);
    EXPECT_EQ(ayla.state(), "IDLE");
}

TEST_F(PlayerStatesTest, AStrikeAskedForDuringACastNeverLandsOutOfItsRange) {
    wolf.healthRecovery = false;
    StartCasting(1);  // Fireball, range 20
    wolf.Warp({9, 0, 0});  // beyond Strike's 3
    const double strikeReady = ayla.skills[0].cooldownEnd;
    // The request waits in line behind the Fireball and is checked on its own once that cast is
    // over. At 9 m the Fireball lands within its 20 (100 - 51 = 49), but the Strike fails its 3
    // and is dropped, so its cooldownEnd keeps the old value.
    ayla.CmdUseSkill(0);
    h.Step();
    EXPECT_EQ(ayla.state(), "CASTING");
    EXPECT_EQ(ayla.currentSkill.get(), 1);
    EXPECT_EQ(wolf.health(), 100) << "no hit in the frame of the request";
    h.StepFor(2.1);
    EXPECT_EQ(wolf.health(), 100 - 51) << "the Fireball only";
    h.StepFor(1.5);
    EXPECT_EQ(wolf.health(), 49);
    EXPECT_EQ(ayla.state(), "IDLE");
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(ayla.skills[0].cooldownEnd, strikeReady);
}

TEST_F(PlayerStatesTest, ACastWhoseTargetLeftItsRangeFailsAtItsEndWithoutCost) {
    // Each skill gets one distance inside and one outside its range: 2.5 and 9 against Strike's 3,
    // 15 and 25 against Fireball's 20. A health below 100 doubles as the mark of a row whose cast
    // landed.
    struct Case {
        const char* name;
        int32_t skill;
        Vector3 targetAt;  // where the target stands when the cast ends
        int32_t health;    // the target's afterwards
    };
    for (Case c : {Case{"Strike, the target at 9 m", 0, {9, 0, 0}, 100},
                   Case{"Strike, the target at 2.5 m", 0, {2.5f, 0, 0}, 94},
                   Case{"Fireball, the target at 25 m", 1, {25, 0, 0}, 100},
                   Case{"Fireball, the target at 15 m", 1, {15, 0, 0}, 49}}) {
        SCOPED_TRACE(c.name);
        Monster& target = SpawnMonster({2, 0, 0});  // a fresh one: none chases after an earlier hit
        target.healthRecovery = false;
        ayla.SetMana(100);
        // An earlier row may have left this skill on cooldown, which would block the next cast.
        // The record is copied, changed and written back with Set. The 0 also serves the check
        // below: cooldownEnd differs from it only if this row's cast started a cooldown.
        Skill ready = ayla.skills[c.skill];
        ready.castTimeEnd = ready.cooldownEnd = 0;
        ayla.skills.Set(c.skill, ready);
        ayla.SetTarget(&target);
        ayla.CmdUseSkill(c.skill);
        h.Step();
        ASSERT_EQ(ayla.state(), "CASTING");
        // The move comes after the cast has started in range, so only the check at the end of the
        // cast can notice it.
        target.Warp(c.targetAt);
        // Covers the longer of the two casts, Fireball's 2 s. Strike's 1 s has long passed by
        // then.
        h.StepFor(2.1);
        EXPECT_EQ(ayla.state(), "IDLE");
        EXPECT_EQ(target.health(), c.health);
        const bool landed = c.health < 100;
        EXPECT_EQ(ayla.skills[c.skill].cooldownEnd != 0, landed) << "a cooldown only for a cast that landed";
        EXPECT_EQ(ayla.mana(), landed ? 100 - ayla.skills[c.skill].manaCosts() : 100);
        // Removed before the next row spawns its own target at the same spot. The reference is
        // dead from here on.
        h.objects.Destroy(target.id());
        h.Step();
    }
}

TEST_F(PlayerStatesTest, AnInterruptedCastDropsTheSkillAskedForBehindIt) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. The clock's time is therefore passed in as an argument.
        void (*interrupt)(Player&, double now);
        const char* state;
    };
    for (Case c : {Case{"cancel", [](Player& p, double) { p.CmdCancelAction(); }, "IDLE"},
                   Case{"stun", [](Player& p, double now) { p.stunTimeEnd = now + 0.1; }, "STUNNED"}}) {
        SCOPED_TRACE(c.name);
        Skill ready = ayla.skills[0];
        ready.castTimeEnd = ready.cooldownEnd = 0;
        ayla.skills.Set(0, ready);
        StartCasting(0);
        ayla.CmdUseSkill(1);
        c.interrupt(ayla, h.clock.Now());
        h.Step();
        EXPECT_EQ(ayla.state(), c.state);
        EXPECT_EQ(ayla.nextSkill, -1);
        // Outlasts the stun of 0.1 s and leaves several IDLE frames, in which a Fireball still
        // waiting in nextSkill would have started.
        h.StepFor(0.5);
        EXPECT_EQ(ayla.state(), "IDLE");
        EXPECT_EQ(ayla.currentSkill.get(), -1) << "no Fireball after all";
        EXPECT_EQ(ayla.mana(), 100);
    }
}

TEST_F(PlayerStatesTest, DeathDuringACastTakesTheNextTarget) {
    Monster& bear = SpawnMonster({-2, 0, 0});
    StartCasting(0);
    // Puts the bear into nextTarget. Death ends the cast too, so the waiting target is taken over
    // just as after a finished cast.
    ayla.CmdSetTarget(bear.id());
    ayla.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kDead);
    EXPECT_EQ(ayla.target(), &bear);
}

TEST_F(PlayerStatesTest, ATradeAbandonsTheCast) {
    Player& bram = SpawnPlayer("Bram", {1, 0, 0});
    StartCasting(0);
    // Makes sure nextTarget is filled before the trade. Unless the trade empties it, the wolf
    // could later replace Bram as the target.
    ayla.CmdSetTarget(wolf.id());
    AgreeToTrade(ayla, bram);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kTrading);
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(ayla.target(), &bram);
    EXPECT_EQ(ayla.nextTarget(), nullptr);
}

// Outside the test because the hook's lambda captures nothing and can reach only variables of
// static storage.
Skill lastCastHooked;
int castHooks = 0;

TEST_F(PlayerStatesTest, TheSkillCastHooksHearTheFinishedRecord) {
    Hooks().Register<Player, const Skill&>("Player", "OnSkillCast_", "OnSkillCast_TestRecorder",
                                           [](Player&, const Skill& s) {
                                               lastCastHooked = s;
                                               ++castHooks;
                                           });
    // Reset so that the count covers this test's cast alone.
    castHooks = 0;
    StartCasting(0);
    h.StepFor(1.1);
    EXPECT_EQ(castHooks, 1);
    EXPECT_EQ(lastCastHooked, ayla.skills[0]);
    // Shows when the hook runs: after the cooldown has been written to the record. A call before
    // that would hand over the old cooldownEnd.
    EXPECT_GT(lastCastHooked.cooldownEnd, lastCastHooked.castTimeEnd);
}

// ---- STUNNED ----

TEST_F(PlayerStatesTest, StunnedLastsItsTimeAndLosesRequests) {
    ayla.SetTarget(&wolf);
    ayla.stunTimeEnd = h.clock.Now() + 1;
    h.Step();
    ASSERT_EQ(ayla.state(), states::kStunned);
    ayla.CmdCancelAction();  // lost: a stunned player has nothing to cancel
    h.StepFor(0.5);
    EXPECT_EQ(ayla.state(), states::kStunned);
    h.StepFor(0.6);
    EXPECT_EQ(ayla.state(), states::kIdle);
    // One more frame in IDLE, where a cancel that had outlived the stun would clear the target.
    h.Step();
    EXPECT_EQ(ayla.target(), &wolf);
}

TEST_F(PlayerStatesTest, StunnedCanDie) {
    ayla.stunTimeEnd = h.clock.Now() + 5;
    h.Step();
    ayla.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kDead);
}

// ---- TRADING ----

class TradingTest : public PlayerStatesTest {
protected:
    // Ayla and the wolf exist already, since the base constructor runs first. The trade is started
    // before the offer is filled in, and the offer gets gold, an item and a locked status, so that
    // each part of the cleanup has something to undo.
    TradingTest() : bram(SpawnPlayer("Bram", {1, 0, 0})) {
        AgreeToTrade(ayla, bram);
        h.Step();
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_EQ(ayla.state(), states::kTrading);
        ayla.tradeOfferGold = 40;
        ayla.tradeOfferItems.Set(2, 5);
        ayla.tradeStatus = TradeStatus::Locked;
    }

    void ExpectAylaCleanedUp() {
        EXPECT_EQ(ayla.tradeOfferGold.get(), 0);
        // The parentheses matter: they build kTradeOfferSlots entries of -1, where braces would
        // make a list of two numbers. -1 marks a slot without an offer.
        EXPECT_EQ(ayla.tradeOfferItems.Items(), std::vector<int32_t>(Player::kTradeOfferSlots, -1));
        EXPECT_EQ(ayla.tradeStatus.get(), TradeStatus::Free);
        EXPECT_EQ(ayla.tradeRequestFrom.get(), "");
    }

    Player& bram;
};

TEST_F(TradingTest, ATradingPlayerCannotWalkAway) {
    WalkAway(ayla);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kTrading);
    // TRADING clears the path but stays as it is, and the offer of 40 gold is not touched by the
    // attempt.
    EXPECT_FALSE(ayla.agent.hasPath());
    EXPECT_EQ(ayla.tradeOfferGold.get(), 40);
}

TEST_F(TradingTest, CancelEndsTheTradeAndCleansUp) {
    ayla.CmdCancelAction();
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    ExpectAylaCleanedUp();
}

TEST_F(TradingTest, AnEmptiedRequestIsATradeDone) {
    // Both names are emptied before the step, as a completed trade would leave them. Each side
    // sees its own empty request and goes back to IDLE.
    ayla.tradeRequestFrom = std::string();
    bram.tradeRequestFrom = std::string();
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(bram.state(), states::kIdle);
    ExpectAylaCleanedUp();
}

TEST_F(TradingTest, APartnerThatLeavesTheWorldEndsTheTrade) {
    // Ayla's request still names Bram, but there is no such player to be found any more. The
    // member bram must not be read after this.
    h.objects.Destroy(bram.id());
    h.Step(2);
    EXPECT_EQ(ayla.state(), states::kIdle);
    ExpectAylaCleanedUp();
}

TEST_F(TradingTest, AStunCleansUpOnlyTheStunnedSide) {
    // A value of its own on Bram's side, to show that Ayla's cleanup does not reach over to him.
    bram.tradeOfferGold = 7;
    ayla.stunTimeEnd = h.clock.Now() + 0.5;
    h.Step();
    EXPECT_EQ(ayla.state(), states::kStunned);
    ExpectAylaCleanedUp();
    // The partner's own request still names Ayla: it keeps trading until it cancels.
    h.Step(3);
    EXPECT_EQ(bram.state(), states::kTrading);
    EXPECT_EQ(bram.tradeOfferGold.get(), 7);
    bram.CmdCancelAction();
    h.Step();
    EXPECT_EQ(bram.state(), states::kIdle);
}

TEST_F(TradingTest, DeathCleansUpToo) {
    ayla.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kDead);
    ExpectAylaCleanedUp();
}

// ---- CRAFTING ----

class CraftingTest : public PlayerStatesTest {
protected:
    // The wolf is targeted first because the cancel test needs a target that a late cancel would
    // clear. Crafting then ends 1 s after the request.
    CraftingTest() {
        ayla.SetTarget(&wolf);
        ayla.craftingRequested = true;
        ayla.craftingTimeEnd = h.clock.Now() + 1;
        h.Step();
        EXPECT_EQ(ayla.state(), states::kCrafting);
    }
};

TEST_F(CraftingTest, CraftingLastsUntilItsEndTime) {
    h.StepFor(0.9);
    EXPECT_EQ(ayla.state(), states::kCrafting);
    h.StepFor(0.2);
    EXPECT_EQ(ayla.state(), states::kIdle);
}

TEST_F(CraftingTest, ACancelWhileCraftingIsLost) {
    ayla.CmdCancelAction();
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCrafting);
    // CRAFTING uses up the flag without acting on it, which is what keeps the cancel from taking
    // effect later.
    EXPECT_FALSE(ayla.cancelActionRequested);
    h.StepFor(1.1);
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.target(), &wolf);  // the cancel did not reach IDLE later
}

TEST_F(CraftingTest, MovingWhileCraftingIsStopped) {
    WalkAway(ayla);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kCrafting);
    EXPECT_FALSE(ayla.agent.hasPath());
}

TEST_F(CraftingTest, StunAndDeathInterruptCrafting) {
    ayla.stunTimeEnd = h.clock.Now() + 0.1;
    h.Step();
    EXPECT_EQ(ayla.state(), states::kStunned);
    ayla.craftingRequested = true;
    // Set 10 s ahead, far beyond the stun. The time outlives the lost request, so after the stun
    // raising craftingRequested alone is enough to craft again.
    ayla.craftingTimeEnd = h.clock.Now() + 10;
    h.StepFor(0.2);
    EXPECT_EQ(ayla.state(), states::kIdle);  // a crafting request during a stun was lost
    ayla.craftingRequested = true;
    h.Step();
    ASSERT_EQ(ayla.state(), states::kCrafting);
    ayla.SetHealth(0);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kDead);
}

// ---- DEAD ----

TEST_F(PlayerStatesTest, ARespawnRequestWhileAliveIsDiscarded) {
    // The request is used up by the living player's next frame. Otherwise it would still be
    // waiting at her death and respawn her at once, which the three frames afterwards rule out.
    ayla.CmdRespawn();
    h.Step();
    EXPECT_FALSE(ayla.respawnRequested);
    ayla.SetHealth(0);
    h.Step(3);
    EXPECT_EQ(ayla.state(), states::kDead);
}

TEST_F(PlayerStatesTest, MovingWhileDeadIsLoggedAndChangesNothing) {
    ayla.SetHealth(0);
    h.Step();
    // Created after the step in which she dies, so that it starts with the frame of the forbidden
    // move.
    log::LogCapture capture;
    WalkAway(ayla);
    h.Step();
    EXPECT_EQ(ayla.state(), states::kDead);
    EXPECT_TRUE(capture.Contains("Player Ayla moved while dead. This should not happen."));
}

TEST_F(PlayerStatesTest, AnUnknownStateBecomesIdle) {
    log::LogCapture capture;
    // Written past the normal transitions, as no event leads to such a name. The machine logs it
    // and falls back to IDLE within one frame, so a player cannot get stuck.
    ayla._state = "FLYING";
    h.Step();
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_TRUE(capture.Contains("invalid state:FLYING"));
}

}  // namespace
}  // namespace dm
