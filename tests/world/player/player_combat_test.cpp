// A player's hits on players: the party rule, the offender and murderer marks, kill credit, and the
// player's hit hooks.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "player_fixture.h"

namespace dm {
namespace {

using test::PlayerTest;

// Lets one player strike another through DealDamageAt and checks what follows: health, marks,
// hooks, quest progress and log lines. The fixture spawns two unmarked players two units apart,
// and each test changes only what its rule depends on before it strikes. Hits take effect within
// the call, so time is stepped only where the end of a mark matters. Hooks registered here are
// lambdas without captures and report through static variables. The last test leaves the fixture
// aside and runs a client without a server.
class PlayerCombatTest : public PlayerTest {
protected:
    PlayerCombatTest() : ayla(SpawnPlayer("Ayla")), bram(SpawnPlayer("Bram", {2, 0, 0})) {}

    Player& ayla;
    Player& bram;
};

// ---- marks ----

enum class Mark { None, Offender, Murderer };

// The marks both players start with, whether the blow kills, and the mark the attacker ends with.
struct MarkCase {
    const char* name;
    Mark attackerBefore;
    Mark victimBefore;
    bool kills;
    Mark attackerAfter;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class MarkTest : public PlayerCombatTest, public ::testing::WithParamInterface<MarkCase> {
protected:
    // Mark::None matches neither test and leaves the player unmarked.
    static void Give(Player& p, Mark mark) {
        if (mark == Mark::Offender) p.StartOffender();
        if (mark == Mark::Murderer) p.StartMurderer();
    }
};

TEST_P(MarkTest, AttackingTheInnocentMarksTheAttacker) {
    const MarkCase& c = GetParam();
    Give(ayla, c.attackerBefore);
    Give(bram, c.victimBefore);
    // The players have 1000 health, so 5000 kills and 10 does not; the assertion below confirms it
    // before the marks are read.
    ayla.DealDamageAt(bram, c.kills ? 5000 : 10);
    ASSERT_EQ(bram.health() == 0, c.kills);
    // Both marks are checked in each case, so a murderer who also became an offender would fail,
    // and None requires both to be absent.
    EXPECT_EQ(ayla.IsOffender(), c.attackerAfter == Mark::Offender);
    EXPECT_EQ(ayla.IsMurderer(), c.attackerAfter == Mark::Murderer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkTest,
    ::testing::Values(MarkCase{"HittingTheInnocentMakesAnOffender", Mark::None, Mark::None, false, Mark::Offender},
                      MarkCase{"KillingTheInnocentMakesAMurderer", Mark::None, Mark::None, true, Mark::Murderer},
                      MarkCase{"HittingAnOffenderIsFree", Mark::None, Mark::Offender, false, Mark::None},
                      MarkCase{"KillingAnOffenderIsFree", Mark::None, Mark::Offender, true, Mark::None},
                      MarkCase{"KillingAMurdererIsFree", Mark::None, Mark::Murderer, true, Mark::None},
                      MarkCase{"AMurdererHittingStaysOnlyAMurderer", Mark::Murderer, Mark::None, false,
                               Mark::Murderer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCombatTest, AnOffenderHittingAgainRefreshesTheMark) {
    ayla.DealDamageAt(bram, 10);
    // Kept by value, because the second hit changes the end time of this same buff.
    const double firstEnd = ayla.buffs[0].buffTimeEnd;
    h.StepFor(5);
    ayla.DealDamageAt(bram, 10);
    // Still one buff: the second hit moves the end of the mark by the 5 seconds that passed and
    // adds no second entry.
    ASSERT_EQ(ayla.buffs.Count(), 1);
    EXPECT_NEAR(ayla.buffs[0].buffTimeEnd, firstEnd + 5, 1e-6);
}

TEST_F(PlayerCombatTest, MarksExpireLikeAnyBuff) {
    ayla.DealDamageAt(bram, 10);
    ASSERT_TRUE(ayla.IsOffender());
    h.StepFor(60.1);
    EXPECT_FALSE(ayla.IsOffender());
}

TEST_F(PlayerCombatTest, WithoutMarkDefinitionsNobodyIsMarked) {
    ayla.offenderBuff = DefinitionRef<BuffSkill>();
    ayla.murdererBuff = DefinitionRef<BuffSkill>("Toughness");  // a passive, not a buff: no mark either
    ayla.DealDamageAt(bram, 10);
    // This blow kills, so the murderer mark is tried as well as the offender mark that the first
    // hit would give.
    ayla.DealDamageAt(bram, 5000);
    EXPECT_TRUE(ayla.buffs.empty());
    EXPECT_FALSE(ayla.IsOffender());
    EXPECT_FALSE(ayla.IsMurderer());
}

// ---- parties ----

TEST_F(PlayerCombatTest, MembersOfOnePartyCannotHurtEachOther) {
    Party party;
    party.partyId = 4;
    party.members = std::vector<std::string>{"Ayla", "Bram"};
    ayla.party = party;
    bram.party = party;
    static int hooked = 0;
    Hooks().Register<Player, Entity&, int32_t>("Player", "DealDamageAt_", "DealDamageAt_TestCounter",
                                               [](Player&, Entity&, int32_t) { ++hooked; });
    // A static keeps its value when the test is repeated in one process, so the count is set back
    // before the first hit.
    hooked = 0;
    log::LogCapture capture;
    ayla.DealDamageAt(bram, 10);
    EXPECT_EQ(bram.health(), 1000);
    // The refusal comes before any effect: no damage, no combat time, no hook and no mark.
    EXPECT_DOUBLE_EQ(bram.lastCombatTime.get(), 0);
    EXPECT_EQ(hooked, 0);
    EXPECT_TRUE(capture.Contains("Cannot attack members of the same party!"));
    EXPECT_FALSE(ayla.IsOffender());

    // Only the id changes. Both member lists still name both players, yet the hit now lands, so
    // the rule compares party ids and not names.
    Party other = party;
    other.partyId = 5;
    bram.party = other;
    ayla.DealDamageAt(bram, 10);
    EXPECT_LT(bram.health(), 1000);
    EXPECT_EQ(hooked, 1);
}

TEST_F(PlayerCombatTest, TheHitHooksHearVictimAndRawAmount) {
    static Entity* victim = nullptr;
    static int32_t raw = 0;
    Hooks().Register<Player, Entity&, int32_t>("Player", "DealDamageAt_", "DealDamageAt_TestRecorder",
                                               [](Player&, Entity& v, int32_t amount) {
                                                   victim = &v;
                                                   raw = amount;
                                               });
    // Defense takes 4 of the 10, so health drops by 6 while the hook still receives 10.
    bram._defense = {4, 0};
    ayla.DealDamageAt(bram, 10);
    EXPECT_EQ(victim, &bram);
    EXPECT_EQ(raw, 10);  // before defense
    EXPECT_EQ(bram.health(), 1000 - 6);
}

TEST_F(PlayerCombatTest, KillingAPlayerCountsForQuests) {
    const auto& hunt = *ScriptableQuest::dict()->FindByName("WolfHunt");
    ayla.quests.Add(Quest(hunt));
    ayla.DealDamageAt(bram, 10);
    // A hit that does not kill leaves the progress at 0; only the lethal one below counts.
    EXPECT_EQ(ayla.quests[0].progress, 0);
    ayla.DealDamageAt(bram, 5000);
    EXPECT_EQ(ayla.quests[0].progress, 1);
}

TEST(PlayerClientTest, ClientsDealNoDamage) {
    test::ServerHarness client(test::PlayerTestContent(test::kPlayerContent), {false, true});
    auto& a = client.Spawn<Player>({});
    auto& b = client.Spawn<Player>({1, 0, 0});
    b._healthMax = {100, 0};
    b._health.Assign(100);
    // A hit that took effect would leave 50 of the 100 health.
    a.DealDamageAt(b, 50);
    EXPECT_EQ(b.health(), 100);
}

}  // namespace
}  // namespace dm
