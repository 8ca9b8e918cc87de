// Experience: the reward formulas, the setter with its level-ups and cap, and the rewards of a kill.
#include <gtest/gtest.h>

#include <ostream>

#include <limits>

#include "player_fixture.h"

namespace dm {
namespace {

using test::PlayerTest;

// ---- BalanceExpReward ----

struct BalanceCase {
    const char* name;
    int64_t reward;
    int32_t attackerLevel, victimLevel;
    int64_t expected;
};

void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }

class BalanceExpRewardTest : public ::testing::TestWithParam<BalanceCase> {};

// The factor is 1 plus a tenth for each level the victim stands above the attacker, held between
// -1 and 3: five above gives 1.5, ten below 0, and twenty below -1, which turns the reward into a
// loss.
TEST_P(BalanceExpRewardTest, ScalesByLevelDifference) {
    const BalanceCase& c = GetParam();
    EXPECT_EQ(Player::BalanceExpReward(c.reward, c.attackerLevel, c.victimLevel), c.expected);
}

// The limit cases need wide arithmetic: the gap between the two extreme levels is 2^32 - 1, too
// large for an int32_t, and three times the largest int64_t has to stop at that maximum instead of
// wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceExpRewardTest,
    ::testing::Values(BalanceCase{"SameLevel", 100, 7, 7, 100}, BalanceCase{"FiveAbove", 100, 10, 15, 150},
                      BalanceCase{"OneBelow", 100, 10, 9, 90}, BalanceCase{"TenBelowGivesNothing", 100, 20, 10, 0},
                      BalanceCase{"TwentyAboveTriples", 100, 1, 21, 300},
                      BalanceCase{"FarAboveStopsAtTriple", 100, 1, 90, 300},
                      BalanceCase{"TwentyBelowTakesTheReward", 100, 30, 10, -100},
                      BalanceCase{"FarBelowStopsAtMinusOnce", 100, 90, 1, -100},
                      // 1.5 x 5 = 7.5 and 0.5 x 5 = 2.5: halves go to the even neighbour.
                      BalanceCase{"HalfRoundsToEvenUp", 5, 1, 6, 8}, BalanceCase{"HalfRoundsToEvenDown", 5, 6, 1, 2},
                      BalanceCase{"ExtremeLevelsDoNotOverflow", 100, std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max(), 300},
                      BalanceCase{"HugeRewardSaturates", std::numeric_limits<int64_t>::max(), 1, 21,
                                  std::numeric_limits<int64_t>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- CalculatePartyExperienceShare ----

struct ShareCase {
    const char* name;
    int64_t total;
    // Zero is an accepted value and gives a share of 0, so it has to be caught before the total is
    // divided by it.
    int32_t members;
    // Fraction of the balanced share that is added for each member beyond the first, so a player
    // alone gets no bonus.
    float bonus;
    int32_t memberLevel, killedLevel;
    int64_t expected;
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class PartyShareTest : public ::testing::TestWithParam<ShareCase> {};

// The order matters: the total is split and rounded up, then balanced, and the bonus is taken from
// the balanced share. In TwoMembersMonsterAbove a bonus on the unbalanced 50 would be 5 and the
// sum 80 instead of 83.
TEST_P(PartyShareTest, SharesBalancesAndAddsTheBonus) {
    const ShareCase& c = GetParam();
    EXPECT_EQ(Player::CalculatePartyExperienceShare(c.total, c.members, c.bonus, c.memberLevel, c.killedLevel),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartyShareTest,
                         ::testing::Values(
                             // ceil(100 / 3) = 34; bonus N(2 x 0.1 x 34) = N(6.8) = 7.
                             ShareCase{"ThreeMembersSameLevel", 100, 3, 0.1f, 5, 5, 41},
                             ShareCase{"AloneGetsEverything", 100, 1, 0.1f, 5, 5, 100},
                             // 50 each, balanced to 75 for a monster 5 above; bonus N(1 x 0.1 x 75) = N(7.5) = 8.
                             ShareCase{"TwoMembersMonsterAbove", 100, 2, 0.1f, 5, 10, 83},
                             // ceil(10 / 4) = 3, balanced to 0 ten levels below: nothing, bonus included.
                             ShareCase{"TenLevelsBelowGivesNothing", 10, 4, 0.1f, 15, 5, 0},
                             ShareCase{"NoBonusWithoutPercentage", 100, 4, 0.0f, 3, 3, 25},
                             ShareCase{"NoMembersNoShare", 100, 0, 0.1f, 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the setter: levels and the cap ----

struct LevelCase {
    const char* name;
    int32_t level;
    int32_t maxLevel;
    int64_t before;
    int64_t set;
    int32_t levelAfter;
    // Below the cap this is what remains once the gained levels are paid for; at maxLevel it may
    // fill up to the whole need, 121 at level 3.
    int64_t experienceAfter;
    size_t levelUps;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class ExperienceSetterTest : public PlayerTest, public ::testing::WithParamInterface<LevelCase> {};

// Setting 250 at level 1 pays 100, then 110, and stops at level 3 because the remaining 40 is
// short of 121. Setting -500 at level 3 ends at 0 experience with the level unchanged.
TEST_P(ExperienceSetterTest, LevelsUpCapsAndNeverLosesALevel) {
    const LevelCase& c = GetParam();
    Player& p = SpawnPlayer("Ayla", {}, [&](Player& q) {
        q.level.Assign(c.level);
        q.maxLevel = c.maxLevel;
        // Set directly, so that the starting value triggers no level-up of its own and the count
        // below covers SetExperience alone.
        q._experience.Assign(c.before);
    });
    p.SetExperience(c.set);
    EXPECT_EQ(p.level.get(), c.levelAfter);
    EXPECT_EQ(p.experience(), c.experienceAfter);
    EXPECT_EQ(calls.Count<&Player::RpcClientOnLevelup>(), c.levelUps);  // one level-up hook run per level
}

// The default curve needs 100 at level 1, 110 at level 2, 121 at level 3.
INSTANTIATE_TEST_SUITE_P(Cases, ExperienceSetterTest,
                         ::testing::Values(LevelCase{"BelowTheNeedStaysAtTheLevel", 1, 10, 0, 99, 1, 99, 0},
                                           LevelCase{"ExactlyTheNeedLevelsUp", 1, 10, 0, 100, 2, 0, 1},
                                           LevelCase{"OneLargeRewardGivesTwoLevels", 1, 10, 0, 250, 3, 40, 2},
                                           LevelCase{"CapAtMaxLevel", 1, 3, 0, 100000, 3, 121, 2},
                                           LevelCase{"AtMaxLevelStaysCapped", 3, 3, 121, 500, 3, 121, 0},
                                           LevelCase{"MaxLevelOneNeverLevels", 1, 1, 0, 150, 1, 100, 0},
                                           LevelCase{"LossNeverCostsALevel", 3, 10, 20, -500, 3, 0, 0},
                                           LevelCase{"LossLowersWithinTheLevel", 2, 10, 60, 15, 2, 15, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AnExtremeCurveNeverThrows) {
    // 100 x 1.1^(L-1) leaves 64 bits long before level 2000.
    Player& p = SpawnPlayer("Ayla", {}, [](Player& q) {
        q.level.Assign(2000);
        // Kept above the level so that the cap is not what holds the player: the setter has to
        // compare 1000 with the saturated need.
        q.maxLevel = 3000;
    });
    EXPECT_EQ(p.experienceMax(), std::numeric_limits<int64_t>::max());
    EXPECT_NO_THROW(p.SetExperience(1000));
    EXPECT_EQ(p.level.get(), 2000);
    EXPECT_EQ(p.experience(), 1000);
}

// ---- kill rewards ----

struct KillCase {
    const char* name;
    int32_t playerLevel, monsterLevel;
    // Applies to experience alone: five levels above, 2 turns 150 into 300, while the skill
    // experience stays at 15.
    int32_t multiplier;
    int64_t experienceBefore;
    int64_t experienceAfter;
    int64_t skillExperienceAfter;  // from 0, reward 10
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillRewardTest : public PlayerTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillRewardTest, SoloKillerGetsTheBalancedReward) {
    const KillCase& c = GetParam();
    Player& p = SpawnPlayer("Ayla", {}, [&](Player& q) {
        q.level.Assign(c.playerLevel);
        q.expMultiplier.Assign(c.multiplier);
        q._experience.Assign(c.experienceBefore);
        q._experienceMax = {100000, 1.0f};  // no level-up muddles the sums
    });
    // After the level come the experience and the skill experience the monster is worth, 100 and
    // 10 before balancing.
    Monster& wolf = SpawnMonster({2, 0, 0}, c.monsterLevel, 100, 10);
    p.DealDamageAt(wolf, 1000);
    ASSERT_EQ(wolf.health(), 0);
    EXPECT_EQ(p.experience(), c.experienceAfter);
    EXPECT_EQ(p.skillExperience.get(), c.skillExperienceAfter);
}

// Twenty levels below, the factor is -1: the 100 become a loss, so 250 falls to 150, while 40
// stops at 0. The skill experience starts at 0 and stops there in the same way.
INSTANTIATE_TEST_SUITE_P(Cases, KillRewardTest,
                         ::testing::Values(KillCase{"FiveAbove", 10, 15, 1, 0, 150, 15},
                                           KillCase{"FiveAboveWithMultiplier", 10, 15, 2, 0, 300, 15},
                                           KillCase{"TwentyBelowTakesExperience", 30, 10, 1, 250, 150, 0},
                                           KillCase{"TwentyBelowNeverBelowZero", 30, 10, 1, 40, 0, 0},
                                           // The multiplier doubles a loss too.
                                           KillCase{"MultiplierOnALoss", 30, 10, 2, 250, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, OnlyTheKillingHitRewards) {
    Player& p = SpawnPlayer("Ayla");
    Monster& wolf = SpawnMonster({2, 0, 0});
    // The first 60 leave the default monster alive and the second 60 finish it, which ties the
    // reward to the hit that takes its health to zero.
    p.DealDamageAt(wolf, 60);
    EXPECT_EQ(p.experience(), 0);
    EXPECT_EQ(p.skillExperience.get(), 0);
    p.DealDamageAt(wolf, 60);
    EXPECT_EQ(p.level.get(), 2);  // 100 at level 1: exactly one level
    EXPECT_EQ(p.skillExperience.get(), 10);
    // A corpse hit again gives nothing more.
    p.DealDamageAt(wolf, 60);
    EXPECT_EQ(p.level.get(), 2);
    // The reward of 100 is used up by the level-up, so nothing remains; a second payment for the
    // corpse would show here as a remainder.
    EXPECT_EQ(p.experience(), 0);
    EXPECT_EQ(p.skillExperience.get(), 10);
}

TEST_F(PlayerTest, KillCreditReachesOpenQuestsOnly) {
    Player& p = SpawnPlayer("Ayla");
    const auto& hunt = *ScriptableQuest::dict()->FindByName("WolfHunt");
    // Both quests come from the same template and differ only in the completed flag, so the
    // difference in progress can be put down to that flag.
    Quest open(hunt), done(hunt);
    done.completed = true;
    p.quests.Add(open);
    p.quests.Add(done);
    Monster& wolf = SpawnMonster({2, 0, 0});
    p.DealDamageAt(wolf, 60);  // not a kill
    EXPECT_EQ(p.quests[0].progress, 0);
    p.DealDamageAt(wolf, 60);
    EXPECT_EQ(p.quests[0].progress, 1);
    EXPECT_EQ(p.quests[1].progress, 0);
}

// A player whose party proximity the test decides; the observers that make it in a running server are
// tested with the real replication (tests/client/party_proximity_test.cpp).
class PartyPlayer : public Player {
public:
    // Plain pointers that this class does not own. The list is empty until the test fills it,
    // which has to happen before the killing hit.
    std::vector<Player*> proximity;
    std::vector<Player*> GetPartyMembersInProximity() override { return proximity; }
};

TEST_F(PlayerTest, SharedExperienceGoesToMembersInProximityWithoutTheMultiplier) {
    Party shared;
    shared.partyId = 7;
    shared.members = std::vector<std::string>{"Ayla", "Bram", "Cato"};
    shared.shareExperience = true;
    auto member = [&](int32_t level) {
        // Captures by value because level is a parameter of the outer lambda and gone once that
        // returns; a reference would dangle when SpawnPlayer runs the setup.
        return [=](Player& q) {
            q.party.Assign(shared);
            q.level.Assign(level);
            q._experienceMax = {100000, 1.0f};
        };
    };
    auto& ayla = SpawnPlayer<PartyPlayer>("Ayla", {}, member(5));
    Player& bram = SpawnPlayer("Bram", {3, 0, 0}, member(5));
    Player& cato = SpawnPlayer("Cato", {50, 0, 0}, member(10));  // far away: not in proximity
    // The killer belongs in her own list. Its two entries, not the party's three names, divide the
    // reward: 100 / 2 is 50, where three would give 34.
    ayla.proximity = {&ayla, &bram};
    // A multiplier applied to shares would give Ayla 166 instead of the 83 that she and Bram both
    // get.
    ayla.expMultiplier = 2;
    const auto& hunt = *ScriptableQuest::dict()->FindByName("WolfHunt");
    for (Player* p : {static_cast<Player*>(&ayla), &bram, &cato}) p->quests.Add(Quest(hunt));

    Monster& wolf = SpawnMonster({2, 0, 0}, 10, 100, 10);
    ayla.DealDamageAt(wolf, 1000);

    // 50 each, balanced to 75 five levels below the monster, plus N(0.1 x 75) = 8.
    EXPECT_EQ(ayla.experience(), 83);
    EXPECT_EQ(bram.experience(), 83);
    EXPECT_EQ(cato.experience(), 0);
    // ceil(10 / 2) = 5 balanced to N(7.5) = 8, plus N(0.1 x 8) = 1.
    EXPECT_EQ(ayla.skillExperience.get(), 9);
    EXPECT_EQ(bram.skillExperience.get(), 9);
    EXPECT_EQ(ayla.quests[0].progress, 1);
    EXPECT_EQ(bram.quests[0].progress, 1);
    EXPECT_EQ(cato.quests[0].progress, 0);
}

TEST_F(PlayerTest, APartyWithoutSharingRewardsTheKillerAloneButCreditsTheMembers) {
    Party unshared;
    unshared.partyId = 3;
    unshared.members = std::vector<std::string>{"Ayla", "Bram"};
    auto member = [&](Player& q) { q.party.Assign(unshared); };
    auto& ayla = SpawnPlayer<PartyPlayer>("Ayla", {}, member);
    Player& bram = SpawnPlayer("Bram", {3, 0, 0}, member);
    ayla.proximity = {&ayla, &bram};
    const auto& hunt = *ScriptableQuest::dict()->FindByName("WolfHunt");
    // Bram alone holds the quest, so its progress shows that the credit reaches a member who did
    // not strike the blow.
    bram.quests.Add(Quest(hunt));

    // Killer and monster are both level 1, so the factor is 1 and the whole 50 goes to Ayla, short
    // of the 100 that would level her up.
    Monster& wolf = SpawnMonster({2, 0, 0}, 1, 50, 10);
    ayla.DealDamageAt(wolf, 1000);
    EXPECT_EQ(ayla.experience(), 50);
    EXPECT_EQ(bram.experience(), 0);
    EXPECT_EQ(bram.quests[0].progress, 1);
}

}  // namespace
}  // namespace dm
