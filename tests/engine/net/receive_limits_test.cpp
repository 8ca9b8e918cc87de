// The budgets a server holds each client to: token buckets, a connection's guard over them, and the rate
// limit of the warnings about one connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/net/receive_limits.h"

namespace dm::net {
namespace {

// How many of `tries` takes at time `now` succeed.
int Takes(TokenBucket& bucket, const Budget& budget, double now, int tries) {
    int taken = 0;
    for (int i = 0; i < tries; ++i) taken += bucket.Take(budget, now) ? 1 : 0;
    return taken;
}

TEST(TokenBucketTest, GivesTheBurstAtOnceThenTheRateAndNeverMoreThanTheBurst) {
    struct Case {
        const char* name;
        Budget budget;
        double later;      // seconds after the first burst was taken
        int firstBurst;    // takes that succeed at time 0 out of 1000
        int afterwards;    // takes that succeed at `later` out of 1000
    };
    const std::vector<Case> cases = {
        {"burst then a second's rate", {10, 40}, 1.0, 40, 10},
        {"a long pause refills only to the burst", {10, 40}, 3600, 40, 40},
        {"half a second", {20, 5}, 0.5, 5, 5},
        {"a burst below one still lets one through", {2, 0.5}, 0.25, 1, 0},
        {"no budget is no limit", {}, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenBucket bucket;
        EXPECT_EQ(Takes(bucket, c.budget, 100, 1000), c.firstBurst);
        EXPECT_EQ(Takes(bucket, c.budget, 100 + c.later, 1000), c.afterwards);
    }
}

TEST(TokenBucketTest, IsFullOnceItRefilledToTheBurst) {
    TokenBucket bucket;
    const Budget budget{2, 4};
    EXPECT_TRUE(bucket.Full(budget, 0)) << "never used";
    EXPECT_EQ(Takes(bucket, budget, 10, 3), 3);
    EXPECT_FALSE(bucket.Full(budget, 10));
    EXPECT_FALSE(bucket.Full(budget, 11));
    EXPECT_TRUE(bucket.Full(budget, 11.5));
}

TEST(TokenBucketTest, ATimeGoingBackwardsGivesNothingBack) {
    TokenBucket bucket;
    const Budget budget{1, 1};
    EXPECT_TRUE(bucket.Take(budget, 10));
    EXPECT_FALSE(bucket.Take(budget, 5));
    EXPECT_FALSE(bucket.Take(budget, 10.5));
    EXPECT_TRUE(bucket.Take(budget, 11));
}

class ConnectionGuardTest : public testing::Test {
protected:
    ConnectionGuardTest() {
        limits.messages = {100, 20};
        limits.forgivenDrops = {1, 5};
        limits.warningsPerInterval = 3;
        limits.warningInterval = 10;
    }
    ConnectionGuard::Verdict Admit(uint32_t key, const char* name, Budget budget) {
        return guard.Admit(key, name, budget);
    }
    ReceiveLimits limits;
    double now = 50;
    ConnectionGuard guard{limits, &now};
};

TEST_F(ConnectionGuardTest, EachKindHasItsOwnBudgetAndAllShareTheConnectionsOne) {
    using V = ConnectionGuard::Verdict;
    // Two of kind 1 fit its budget; the third is dropped, and kind 2 is not affected by that.
    EXPECT_EQ(Admit(1, "Move", {1, 2}), V::Take);
    EXPECT_EQ(Admit(1, "Move", {1, 2}), V::Take);
    EXPECT_EQ(Admit(1, "Move", {1, 2}), V::Drop);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(Admit(2, "Chat", {}), V::Take) << i;
    // The connection's 20 are used up: an unlimited kind is dropped now too.
    EXPECT_EQ(Admit(2, "Chat", {}), V::Drop);
    EXPECT_EQ(guard.Dropped(), 2u);
    EXPECT_EQ(guard.DropSummary(), "1 Move, 1 Chat");
    // A kind within a message (a command) was counted with its message: only its own budget holds it.
    EXPECT_EQ(Admit(kFirstUserBudgetKey + 5, "CmdJump", {1, 3}), V::Take);
    EXPECT_EQ(Admit(kFirstUserBudgetKey + 5, "CmdJump", {1, 3}), V::Take);
    EXPECT_EQ(Admit(kFirstUserBudgetKey + 5, "CmdJump", {1, 3}), V::Take);
    EXPECT_EQ(Admit(kFirstUserBudgetKey + 5, "CmdJump", {1, 3}), V::Drop);
}

TEST_F(ConnectionGuardTest, ConnectionThatKeepsDroppingIsToldToCloseAndTheSummaryCountsByKind) {
    using V = ConnectionGuard::Verdict;
    std::vector<V> verdicts;
    for (int i = 0; i < 3; ++i) verdicts.push_back(Admit(7, "Delete", {1, 1}));
    for (int i = 0; i < 5; ++i) verdicts.push_back(Admit(8, "Move", {1, 0}));
    // One taken of each kind; five drops are forgiven, the sixth closes.
    EXPECT_EQ(verdicts, (std::vector<V>{V::Take, V::Drop, V::Drop, V::Take, V::Drop, V::Drop, V::Drop, V::Close}));
    EXPECT_EQ(guard.Dropped(), 6u);
    EXPECT_EQ(guard.DropSummary(), "4 Move, 2 Delete");
    // An honest pace afterwards is forgiven again: drops refill at one a second.
    now += 2;
    EXPECT_EQ(Admit(7, "Delete", {1, 1}), V::Take);
    EXPECT_EQ(Admit(7, "Delete", {1, 1}), V::Drop);
}

TEST_F(ConnectionGuardTest, WarningsAreAFewPerIntervalAndTheNextIntervalCountsTheOthers) {
    size_t heldBack = 0;
    std::vector<bool> allowed;
    for (int i = 0; i < 1000; ++i) allowed.push_back(guard.MayWarn(&heldBack));
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), true), 3);
    EXPECT_TRUE(allowed[0] && allowed[1] && allowed[2]);
    EXPECT_EQ(heldBack, 0u);

    now = 59.9;  // still the same interval
    EXPECT_FALSE(guard.MayWarn(&heldBack));
    EXPECT_EQ(heldBack, 0u);
    now = 60;
    EXPECT_TRUE(guard.MayWarn(&heldBack));
    EXPECT_EQ(heldBack, 998u);
    EXPECT_EQ(guard.TakeHeldBack(), 0u);
    for (int i = 0; i < 5; ++i) guard.MayWarn(nullptr);
    EXPECT_EQ(guard.TakeHeldBack(), 3u);
    EXPECT_EQ(guard.TakeHeldBack(), 0u);
}

}  // namespace
}  // namespace dm::net
