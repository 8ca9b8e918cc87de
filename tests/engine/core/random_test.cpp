/*
 * Tests the random generator for repeatability, for the exact limits of each range function and
 * for even spread. Limits are asserted on every draw, while evenness is judged from counts or
 * averages over many draws. The integer tests concentrate on ranges whose width does not fit the
 * signed type, where the arithmetic is easiest to get wrong.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>

namespace dm {
namespace {

// Every statistical check below draws from a fixed seed, so its outcome is the same on every run;
// the bounds are wide enough for any decent generator and narrow enough for a biased mapping to fail.

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), other(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint64_t x = a.NextU64();
        ASSERT_EQ(x, b.NextU64()) << "draw " << i;
        // The other generator draws in every round, even once a difference is found, so all three
        // stay at the same position.
        differs |= x != other.NextU64();
    }
    EXPECT_TRUE(differs);

    Random reseeded(7);
    uint64_t first = reseeded.NextU64();
    reseeded.NextU64();
    // Seeding again must discard the two draws already made and start the sequence over.
    reseeded.Seed(7);
    EXPECT_EQ(reseeded.NextU64(), first);
}

TEST(Random, ValueStaysWithinTheUnitInterval) {
    Random random(1);
    double sum = 0;
    // Each starts at the opposite end of the interval, so the first draw replaces them.
    float lowest = 1, highest = 0;
    constexpr int kDraws = 200000;
    for (int i = 0; i < kDraws; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(Random, IntegerRangeStaysWithinItsBounds) {
    struct Case {
        int32_t min, maxExclusive;
        bool everyValueSeen;  // small ranges: each value must come up in the draws
    };
    // The widest range marked true has 10 values, and missing one of them in 2000 draws has a
    // chance of about 0.9^2000, practically zero. The fourth range is 2^32 - 1 wide, more than an
    // int32_t can hold.
    const Case cases[] = {
        {0, 1, true}, {-5, 5, true}, {1, 3, true}, {-2147483647 - 1, 2147483647, false}, {100, 1000000, false},
    };
    Random random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            int32_t v = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            seen.insert(v);
        }
        if (c.everyValueSeen) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min));
        }
    }
}

TEST(Random, EmptyOrReversedRangeGivesItsMinimum) {
    Random random(4);
    const std::pair<int64_t, int64_t> cases[] = {{5, 5}, {7, 3}, {-1, -10}, {0, std::numeric_limits<int64_t>::min()}};
    for (auto [min, maxExclusive] : cases) {
        SCOPED_TRACE(testing::Message() << "[" << min << ", " << maxExclusive << ")");
        EXPECT_EQ(random.Range(min, maxExclusive), min);
        // The int32_t overload is tried only when both ends fit; the last pair does not, and its
        // end would change in the cast.
        if (min >= INT32_MIN && min <= INT32_MAX && maxExclusive >= INT32_MIN && maxExclusive <= INT32_MAX) {
            EXPECT_EQ(random.Range(static_cast<int32_t>(min), static_cast<int32_t>(maxExclusive)), min);
        }
    }
}

TEST(Random, FullInt64RangeNeverReturnsItsExclusiveEnd) {
    Random random(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 10000; ++i) {
        int64_t v = random.Range(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        // The range leaves out just one of the 2^64 values, the largest, so a draw used unmapped
        // could return it.
        ASSERT_NE(v, std::numeric_limits<int64_t>::max());
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random random(6);
    for (int i = 0; i < 10000; ++i) {
        float v = random.Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        // The upper end is allowed here, unlike in the integer ranges.
        ASSERT_LE(v, 4.0f);
    }
}

TEST(Random, SmallRangeIsRoughlyUniform) {
    // Chi-square over ten buckets: nine degrees of freedom, 27.9 is the 0.1% tail.
    Random random(7);
    constexpr int kBuckets = 10, kDraws = 100000;
    std::array<int, kBuckets> counts{};
    // The draw is used directly as an index, so this relies on Range never returning kBuckets.
    for (int i = 0; i < kDraws; ++i) counts[random.Range(0, kBuckets)]++;
    double expected = static_cast<double>(kDraws) / kBuckets, chi2 = 0;
    // Each bucket should hold 10000. If all were off by 100, each would add 1 and the sum of 10
    // would pass; off by 200, each adds 4 and 40 fails.
    for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 27.9);
}

TEST(Random, HugeRangeHasNoModuloBias) {
    // [-2^63, 2^62) spans 3 * 2^62 values: taking a raw 64-bit draw modulo the span would put half of the
    // results into the first 2^62 of them instead of a third.
    Random random(8);
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kQuarter = int64_t{1} << 62;
    int below = 0;
    constexpr int kDraws = 30000;
    // Counts draws below -2^62, the lowest third of the range. The tolerance of 0.02 is far
    // smaller than the gap between a third and the biased half.
    for (int i = 0; i < kDraws; ++i) below += random.Range(kMin, kQuarter) < kMin + kQuarter;
    EXPECT_NEAR(static_cast<double>(below) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
    Random random(9);
    constexpr int kDraws = 40000;
    int inner = 0;
    std::array<int, 4> quadrants{};
    for (int i = 0; i < kDraws; ++i) {
        Vector2 p = random.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        // Half the radius covers 0.5 * 0.5 of the area. Picking the radius itself uniformly would
        // put half of the points here.
        inner += p.Magnitude() < 0.5f;  // a quarter of the area
        // A negative x adds 1 and a negative y adds 2, giving the four quadrants indexes 0 to 3.
        quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)]++;
    }
    EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.25, 0.015);
    for (int q : quadrants) EXPECT_NEAR(static_cast<double>(q) / kDraws, 0.25, 0.015);
}

}  // namespace
}  // namespace dm
