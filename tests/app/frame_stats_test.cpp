// The figures of the status line and the stop summary: nearest-rank percentiles of frame times.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_stats.h"

namespace dm::app {
namespace {

TEST(FrameStats, PercentilesFollowTheNearestRankRule) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // out of order on purpose
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    } cases[] = {
        {{}, 50, 0},           {{7}, 50, 7},          {{7}, 99, 7},        {hundred, 50, 50}, {hundred, 99, 99},
        {hundred, 100, 100},   {hundred, 0, 1},       {{1, 2, 3, 4}, 50, 2}, {{1, 2, 3, 4}, 51, 3},
        // One slow frame among 99 fast ones is the 100th percentile, not the 99th.
        {[] {
             std::vector<double> v(99, 0.001);
             v.push_back(0.5);
             return v;
         }(),
         99, 0.001},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values.size() << " values, p" << c.p);
        EXPECT_DOUBLE_EQ(Percentile(c.values, c.p), c.expected);
    }
}

TEST(FrameStats, AWindowHoldsTheFramesSinceTheLastOneAndTheRunKeepsThemAll) {
    FrameStats stats;
    stats.Add(0.001);
    stats.Add(0.003);
    EXPECT_EQ(stats.TakeWindow(), (std::vector<double>{0.001, 0.003}));
    stats.Add(0.002);
    EXPECT_EQ(stats.TakeWindow(), (std::vector<double>{0.002}));
    EXPECT_TRUE(stats.TakeWindow().empty());
    EXPECT_EQ(stats.All(), (std::vector<double>{0.001, 0.003, 0.002}));
}

}  // namespace
}  // namespace dm::app
