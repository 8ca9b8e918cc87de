// Daily rewards: the day earned on entering the world (at once or after the time in the world), once per
// day number for good, and the claim with its gold, coins and items, all of which must fit together.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "world/day_of_month.h"
#include "world/daily_reward_settings.h"

namespace dm {
namespace {

using namespace test;

// Day 12 gives 50 gold, 3 coins, 15 Pebbles (stack 10) and one Helmet; the other days give a Pebble.
std::map<std::string, std::string> DailyContent(bool timed) {
    std::map<std::string, std::string> files = kPlayerContent;
    std::string days;
    for (int day = 1; day <= 31; ++day) {
        if (!days.empty()) days += ",";
        days += day == 12 ? R"({"name": "Twelve", "gold": 50, "coins": 3,
                               "reward": [{"item": "Pebble", "amount": 15}, {"item": "Helmet", "amount": 1}]})"
                          : R"({"name": "Day", "reward": [{"item": "Pebble", "amount": 1}]})";
    }
    files["settings/Daily.json"] = std::string(R"({"kind": "TovDaily", "useTimeSpentInTheGame": )") +
                                   (timed ? "true" : "false") + R"(, "timeInGame": 10, "ListRewards": [)" + days +
                                   "]}";
    return files;
}

class DailyRewardTest : public PlayerTest {
protected:
    explicit DailyRewardTest(bool timed = false) : PlayerTest(DailyContent(timed), {true, false}) {
        SetDayOfMonthSource([this] { return today; });
    }
    ~DailyRewardTest() override { SetDayOfMonthSource({}); }

    // A player with a bag of `bagSize` empty slots and the account's earlier days.
    Player& Enter(const std::vector<DailyRewardsStruct>& earned = {}, int32_t bagSize = 4) {
        return SpawnPlayer("Ada", {}, [&](Player& p) {
            for (const DailyRewardsStruct& e : earned) p.dailyRewards.Add(e);
            for (int32_t i = 0; i < bagSize; ++i) p.inventory.Add(ItemSlot{});
        });
    }
    void Leave(Player& p) {
        h.objects.Destroy(p.id());
        h.Step();
    }

    int32_t today = 12;
};

TEST_F(DailyRewardTest, EnteringOnTheTwelfthEarnsDayTwelveOnce) {
    Player& first = Enter();
    ASSERT_EQ(first.dailyRewards.Count(), 1);
    EXPECT_EQ(first.dailyRewards[0], (DailyRewardsStruct{12, 0}));
    const std::vector<DailyRewardsStruct> earned = first.dailyRewards.Items();
    Leave(first);
    Player& again = Enter(earned);
    EXPECT_EQ(again.dailyRewards.Items(), earned);
}

TEST_F(DailyRewardTest, TheSameDayOfTheNextMonthEarnsNothing) {
    Player& p = Enter({{12, 1}, {3, 0}});
    EXPECT_EQ(p.dailyRewards.Items(), (std::vector<DailyRewardsStruct>{{12, 1}, {3, 0}}));
}

TEST_F(DailyRewardTest, AClaimGrantsTheDaysRewardOnce) {
    Player& p = Enter();
    p.SetGold(10);
    p.CmdUpdateDailyReward(0, 1);
    EXPECT_EQ(p.gold(), 60);
    EXPECT_EQ(p.coins.get(), 3);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Pebble"))), 15);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Helmet"))), 1);
    EXPECT_EQ(p.dailyRewards[0].get, 1);
    ASSERT_TRUE(p.inventory[0].upgradeIND.has_value());
    EXPECT_EQ(*p.inventory[0].upgradeIND, std::vector<int32_t>(7, 0));
    p.CmdUpdateDailyReward(0, 1);
    EXPECT_EQ(p.gold(), 60);
    EXPECT_EQ(p.InventoryCount(Item(ItemNamed("Pebble"))), 15);
}

struct RefusedClaim {
    const char* name;
    std::vector<DailyRewardsStruct> earned;
    int32_t bagSize;
    int32_t value, state;
    bool trading = false;
};

class RefusedClaimTest : public DailyRewardTest, public ::testing::WithParamInterface<RefusedClaim> {};

TEST_P(RefusedClaimTest, GrantsNothing) {
    const RefusedClaim& c = GetParam();
    // Today, the 1st, is claimed already: entering adds nothing, and entry 0 is the case's.
    today = 1;
    std::vector<DailyRewardsStruct> earned = c.earned;
    earned.push_back({1, 1});
    Player& p = Enter(earned, c.bagSize);
    const auto before = p.dailyRewards.Items();
    if (c.trading) p._state = states::kTrading;
    p.SetGold(10);
    p.CmdUpdateDailyReward(c.value, c.state);
    EXPECT_EQ(p.dailyRewards.Items(), before);
    EXPECT_EQ(p.gold(), 10);
    EXPECT_EQ(p.coins.get(), 0);
    EXPECT_EQ(p.InventorySlotsFree(), c.bagSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClaimTest,
    ::testing::Values(
        // 15 Pebbles need two slots and the Helmet a third: each fits a bag of two alone, not together.
        RefusedClaim{"ItemsThatFitOnlyOneByOne", {{12, 0}}, 2, 0, 1},
        RefusedClaim{"AClaimedDay", {{12, 1}}, 4, 0, 1}, RefusedClaim{"AClaimedToday", {{12, 0}}, 4, 1, 1},
        RefusedClaim{"AnAbsentEntry", {{12, 0}}, 4, 2, 1}, RefusedClaim{"ANegativeIndex", {{12, 0}}, 4, -1, 1},
        RefusedClaim{"AStateOtherThanOne", {{12, 0}}, 4, 0, 0}, RefusedClaim{"ADayWithoutAReward", {{32, 0}}, 4, 0, 1},
        RefusedClaim{"WhileTrading", {{12, 0}}, 4, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

class TimedDailyRewardTest : public DailyRewardTest {
protected:
    TimedDailyRewardTest() : DailyRewardTest(true) {}
};

TEST_F(TimedDailyRewardTest, TheDayIsEarnedAfterTenSecondsInTheWorld) {
    Player& p = Enter();
    EXPECT_FALSE(StepUntil([&] { return p.dailyRewards.Count() > 0; }, 9.5));
    EXPECT_TRUE(StepUntil([&] { return p.dailyRewards.Count() > 0; }, 1.0));
    EXPECT_EQ(p.dailyRewards[0], (DailyRewardsStruct{12, 0}));
}

TEST_F(TimedDailyRewardTest, LeavingEarlierEarnsNothingAndTheDayIsTakenAtItsEnd) {
    Player& p = Enter();
    StepUntil([] { return false; }, 5);
    Leave(p);
    StepUntil([] { return false; }, 6);  // the timer ended with the object
    // The day counted is the one at the end of the wait: past midnight it is the next one.
    Player& later = Enter();
    today = 13;
    EXPECT_TRUE(StepUntil([&] { return later.dailyRewards.Count() > 0; }, 11));
    EXPECT_EQ(later.dailyRewards[0], (DailyRewardsStruct{13, 0}));
}

TEST(DaysInMonth, CountsTheCalendar) {
    EXPECT_EQ(DaysInMonth(2027, 1), 31);
    EXPECT_EQ(DaysInMonth(2027, 2), 28);
    EXPECT_EQ(DaysInMonth(2028, 2), 29);
    EXPECT_EQ(DaysInMonth(2027, 4), 30);
}

}  // namespace
}  // namespace dm
