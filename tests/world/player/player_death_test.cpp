// Death and respawn: the experience a death costs, the info line, the death hooks in their order, and
// where and how a dead player comes back.
#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "player_fixture.h"

namespace dm {
namespace {

using test::PlayerTest;

// ---- experience loss ----

struct LossCase {
    const char* name;
    bool lostExperience;
    float percent;
    int32_t level;
    int64_t before;
    // What the formula asks for, which may exceed what the player has: level 2 with 30 experience
    // gives 110 here, yet only 30 are taken.
    int64_t lost;
    int64_t after;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LossCase; without it a failing case would print as raw bytes.
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class ExperienceLossTest : public PlayerTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ExperienceLossTest, AFixedShareOfTheLevelsNeed) {
    const LossCase& c = GetParam();
    TovRespawn& settings = h.world.respawn();
    settings.lostExperience = c.lostExperience;
    // Without useRandomValue the maximum alone sets the share: 10 percent of the 121 that level 3
    // needs is 12.1, so 12 are lost and 50 becomes 38.
    settings.LostExperienceMaxValuePercent = c.percent;
    Player& p = SpawnPlayer("Ayla", {}, [&](Player& q) {
        q.level.Assign(c.level);
        // Written past the setter, which would turn 250 at level 1 into two level-ups and leave 40
        // before the death is even tested.
        q._experience.Assign(c.before);
    });
    EXPECT_EQ(p.GetLostExp(), c.lost);
    p.SetHealth(0);
    h.Step();
    ASSERT_EQ(p.state(), states::kDead);
    EXPECT_EQ(p.experience(), c.after);
    EXPECT_EQ(p.level.get(), c.level);  // a death never costs a level
    ASSERT_FALSE(p.infoLines.empty());
    // The line reports the experience really taken, before minus after, not the result of
    // GetLostExp; with the loss switched off it still appears and names 0.
    EXPECT_EQ(p.infoLines.back(), "You died and lost " + std::to_string(c.before - c.after) + " experience.");
}

// The levels need 100, 110 and 121.
INSTANTIATE_TEST_SUITE_P(Cases, ExperienceLossTest,
                         ::testing::Values(LossCase{"DefaultsCostTheWholeNeed", true, 100, 1, 250, 100, 150},
                                           LossCase{"NoMoreThanThePlayerHas", true, 100, 2, 30, 110, 0},
                                           LossCase{"TenPercentRounded", true, 10, 3, 50, 12, 38},
                                           // 2.5 % of 100 is 2.5: halves go to the even neighbour.
                                           LossCase{"HalfRoundsToEven", true, 2.5f, 1, 50, 2, 48},
                                           LossCase{"SwitchedOff", false, 100, 3, 50, 0, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ARandomLossLiesWithinItsBounds) {
    TovRespawn& settings = h.world.respawn();
    settings.useRandomValue = true;
    settings.LostExperienceMinValuePercent = 10;
    settings.LostExperienceMaxValuePercent = 20;
    Player& p = SpawnPlayer("Ayla");
    std::set<int64_t> seen;
    for (int i = 0; i < 200; ++i) {
        int64_t lost = p.GetLostExp();
        ASSERT_GE(lost, 10);
        ASSERT_LE(lost, 20);
        seen.insert(lost);
    }
    EXPECT_GE(seen.size(), 8u);  // spread over the range, not a fixed value

    // 90 lies well above the largest loss of 20, so the floor at zero cannot hide a difference
    // between the amount in the line and the amount taken.
    p._experience = 90;
    p.SetHealth(0);
    h.Step();
    ASSERT_FALSE(p.infoLines.empty());
    const std::string& line = p.infoLines.back();
    const std::string prefix = "You died and lost ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int64_t lost = std::stoll(line.substr(prefix.size()));
    EXPECT_EQ(p.experience(), 90 - lost);
}

TEST_F(PlayerTest, InfoLinesKeepOnlyTheLatest) {
    Player& p = SpawnPlayer("Ayla");
    for (size_t i = 0; i < Player::kInfoLinesKept + 5; ++i) p.Info("line " + std::to_string(i));
    ASSERT_EQ(p.infoLines.size(), Player::kInfoLinesKept);
    EXPECT_EQ(p.infoLines.front(), "line 5");
    EXPECT_EQ(p.infoLines.back(), "line " + std::to_string(Player::kInfoLinesKept + 4));
}

// ---- the death steps and hooks ----

TEST_F(PlayerTest, DeathClearsTheFightAndStopsTheAgent) {
    Player& p = SpawnPlayer("Ayla");
    Monster& wolf = SpawnMonster({2, 0, 0});
    const int32_t strike = AddSkill(p, "Strike");
    // The offender mark is kept among the buffs, so the check for empty buffs below covers it.
    p.StartOffender();
    WalkAway(p);
    h.Step();
    // Without this check the path assertion at the end could pass for a player that never had a
    // path.
    ASSERT_EQ(p.state(), states::kMoving);
    // Target and skill are set after the walking step, with no step between them and the death, so
    // an earlier step cannot be what clears them.
    p.SetTarget(&wolf);
    p.currentSkill = strike;
    p.SetHealth(0);
    h.Step();
    EXPECT_EQ(p.state(), states::kDead);
    EXPECT_EQ(p.target(), nullptr);
    EXPECT_EQ(p.currentSkill.get(), -1);
    EXPECT_TRUE(p.buffs.empty());  // marks included
    EXPECT_FALSE(p.agent.hasPath());
}

TEST_F(PlayerTest, TheDeathSoundPlaysBeforeTheRespawnIsSetUp) {
    EXPECT_EQ(Hooks().MemberNames("Player", "OnDeath_"),
              (std::vector<std::string>{"OnDeath_Example", "OnDeath_Respawn"}));
    h.world.respawn().autoRespawn = true;
    Player& p = SpawnPlayer("Ayla");
    // Starts at -1 so that a sound that is never sent fails the comparison with 0 further down.
    double timeDeathAtSound = -1;
    // The callback samples timeDeath at the moment of sending. After the step it already holds the
    // respawn time, and the order of the two hooks would no longer show.
    calls.onSend = [&](Entity&, const RemoteCall& call) {
        if (call.Is<&Player::RpcClientOnDeath>()) timeDeathAtSound = p.timeDeath;
    };
    p.SetHealth(0);
    h.Step();
    EXPECT_EQ(calls.Count<&Player::RpcClientOnDeath>(), 1u);
    EXPECT_DOUBLE_EQ(timeDeathAtSound, 0);  // not yet set when the sound went out
    // Despite its name, timeDeath holds the moment the respawn falls due: the clock's time at the
    // death plus a delay of 30 seconds, which applies here without being set.
    EXPECT_NEAR(p.timeDeath, h.clock.Now() + 30, 1e-9);
}

TEST_F(PlayerTest, WithoutAutomaticRespawnNoRespawnIsDue) {
    Player& p = SpawnPlayer("Ayla");
    p.SetHealth(0);
    h.Step();
    EXPECT_DOUBLE_EQ(p.timeDeath, 0);
    h.StepFor(60);
    EXPECT_EQ(p.state(), states::kDead);
}

class HostPlayerTest : public PlayerTest {
protected:
    HostPlayerTest() : PlayerTest({true, true}) {}
};

TEST_F(HostPlayerTest, TheHostsClientHearsDeathAndLevelUp) {
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) {
        q.audioClipDeath = "Thud";
        q.audioClipLevelUp = "Fanfare";
    });
    p.SetExperience(250);  // two levels
    p.SetHealth(0);
    h.Step();
    EXPECT_EQ(p.clipsToPlay, (std::vector<std::string>{"Fanfare", "Fanfare", "Thud"}));
}

// ---- respawn ----

class RespawnTest : public PlayerTest {
protected:
    RespawnTest() {
        h.world.startPositions() = {{{-20, 0, 0}, ""}, {{10, 0, 0}, "Warrior"}, {{30, 0, 0}, ""}};
        h.world.respawn().healthValue = 0.5f;
        h.world.respawn().manaValue = 0.25f;
    }

    // A player with 101 health and 100 mana, dead at `at`.
    Player& DeadPlayer(Vector3 at) {
        Player& p = SpawnPlayer("Ayla", at, [](Player& q) {
            q._healthMax = {101, 0};
            q._health.Assign(101);
            q.className = "Mage";
        });
        p.SetHealth(0);
        p.SetMana(0);
        h.Step();
        // An ASSERT cannot stand here: on failure it returns without a value, and this function
        // has to return a reference.
        EXPECT_EQ(p.state(), states::kDead);
        return p;
    }
};

TEST_F(RespawnTest, ARespawnGoesToTheNearestStartPositionAndRevives) {
    // From (14, 0, 3) the starts lie about 34, 5 and 16 away. The nearest is the one marked
    // Warrior, though the player is a Mage.
    Player& p = DeadPlayer({14, 0, 3});
    p.CmdRespawn();
    h.Step();
    EXPECT_EQ(p.state(), states::kIdle);
    // The nearest start, whatever class it is marked for.
    EXPECT_NEAR(p.position().x, 10, 1e-3);
    EXPECT_NEAR(p.position().z, 0, 1e-3);
    EXPECT_EQ(p.health(), 50);  // 50.5 rounds to the even 50
    EXPECT_EQ(p.mana(), 25);
}

TEST_F(RespawnTest, TheFirstOfEquallyNearStartsWins) {
    const std::vector<StartPosition> starts = {{{-5, 0, 0}, ""}, {{5, 0, 0}, ""}, {{0, 0, 5}, ""}};
    // The result points into the vector passed in, hence the comparison by address; it is valid
    // only as long as that vector is.
    EXPECT_EQ(Player::NearestStartPosition(starts, {0, 0, 0}), &starts[0]);
    // From (1, 0, 1) the second and third starts are both the root of 17 away and the first the
    // root of 37, so this tie too goes to the lower index.
    EXPECT_EQ(Player::NearestStartPosition(starts, {1, 0, 1}), &starts[1]);
    EXPECT_EQ(Player::NearestStartPosition({}, {0, 0, 0}), nullptr);
}

TEST_F(RespawnTest, WithoutStartPositionsThePlayerRevivesWhereItDied) {
    h.world.startPositions().clear();
    Player& p = DeadPlayer({7, 0, 7});
    log::LogCapture capture;
    p.CmdRespawn();
    h.Step();
    EXPECT_EQ(p.state(), states::kIdle);
    EXPECT_NEAR(p.position().x, 7, 1e-3);
    EXPECT_TRUE(capture.Contains("no start position"));
}

TEST_F(RespawnTest, ASavedRespawnPointIsUsedWithItsScatter) {
    TovRespawn& settings = h.world.respawn();
    settings.respawnTargets = {{-40, 0, -40}, {40, 0, 40}};
    settings.scatter3D = true;
    Player& p = DeadPlayer({0, 0, 0});
    p.respawnLocation = 1;
    p.CmdRespawn();
    h.Step();
    EXPECT_EQ(p.state(), states::kIdle);
    EXPECT_NEAR(p.position().x, 40, 2.0f + 1e-3f);
    EXPECT_NEAR(p.position().z, 40, 2.0f + 1e-3f);
    // The scatter is drawn anew each time and spreads over both ground axes.
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 50; ++i) {
        Vector3 d = p.RespawnDestination();
        ASSERT_NEAR(d.x, 40, 2.0f);
        ASSERT_FLOAT_EQ(d.y, 0);
        ASSERT_NEAR(d.z, 40, 2.0f);
        // Offsets of up to 2 either way truncate to about four whole values per axis, 38 to 41, so
        // more than four distinct cells need movement on both axes.
        cells.insert({static_cast<int>(d.x), static_cast<int>(d.z)});
    }
    EXPECT_GT(cells.size(), 4u);
}

TEST_F(RespawnTest, TheTwoDimensionalScatterMovesUpInsteadOfAcross) {
    TovRespawn& settings = h.world.respawn();
    settings.respawnTargets = {{5, 0, 5}};
    settings.scatter2D = true;
    settings.scatter3D = true;  // the 2D rule wins
    Player& p = DeadPlayer({0, 0, 0});
    p.respawnLocation = 0;
    // The range checks alone would also pass for a height fixed at 0, so at least one of the 20
    // draws has to leave it.
    bool vertical = false;
    for (int i = 0; i < 20; ++i) {
        Vector3 d = p.RespawnDestination();
        ASSERT_NEAR(d.x, 5, 2.0f);
        ASSERT_NEAR(d.y, 0, 2.0f);
        ASSERT_FLOAT_EQ(d.z, 5);
        vertical = vertical || d.y != 0;
    }
    EXPECT_TRUE(vertical);
}

TEST_F(RespawnTest, AnUnknownRespawnPointFallsBackToTheNearestStart) {
    h.world.respawn().respawnTargets = {{40, 0, 40}};
    Player& p = DeadPlayer({-18, 0, 1});
    // Index 0 is the only one that exists. Its target at (40, 0, 40) lies far from the start at
    // -20, so the final position tells which was used.
    p.respawnLocation = 3;
    log::LogCapture capture;
    p.CmdRespawn();
    h.Step();
    EXPECT_NEAR(p.position().x, -20, 1e-3);
    EXPECT_TRUE(capture.Contains("respawn point 3"));
}

TEST_F(RespawnTest, AutomaticRespawnAfterItsDelay) {
    h.world.respawn().autoRespawn = true;
    h.world.respawn().autoRespawnAfterTime = 30;
    Player& p = DeadPlayer({14, 0, 3});
    // The two waits bracket the delay: still dead after 29.9 seconds, alive by 30.1, with no
    // CmdRespawn sent.
    h.StepFor(29.9);
    EXPECT_EQ(p.state(), states::kDead);
    EXPECT_TRUE(StepUntil([&] { return p.state() == states::kIdle; }, 0.2));
    EXPECT_NEAR(p.position().x, 10, 1e-3);
}

TEST_F(RespawnTest, PressingRespawnBeforeTheDelayRespawnsAtOnce) {
    h.world.respawn().autoRespawn = true;
    Player& p = DeadPlayer({14, 0, 3});
    h.StepFor(5);
    p.CmdRespawn();
    h.Step();
    EXPECT_EQ(p.state(), states::kIdle);
}

}  // namespace
}  // namespace dm
