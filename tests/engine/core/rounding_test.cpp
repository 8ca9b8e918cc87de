/*
 * Pins the rounding and saturating helpers to exact results at the points where a slip would show:
 * ties, neighbours of the range limits, infinities and NaN. RoundToInt and RoundToLong must either
 * return the nearest integer or throw OverflowError, while SaturatingAdd and SaturatingMul never
 * throw in these tests and clamp to the 64-bit limits instead. The tests share no state; the
 * table-driven ones put the row's input into a scoped trace, so a failure names its row.
 */
#include "engine/core/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace dm {
namespace {

// The range is lopsided: -kMax64 fits in int64_t, but -kMin64 does not. Several rows below turn on
// that.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// Every value here is exactly representable in float, so the three helpers must agree on it.
TEST(Rounding, NearestWithHalvesToEven) {
    // The 0.49999997f row catches rounding done as "add 0.5 and truncate": in float that sum
    // rounds up to 1.0 and would give 1, while 0 is expected. 1000000.5f and 1000001.5f are ties
    // that go to the even neighbour, down and up.
    struct Case {
        float value;
        int64_t expected;
    };
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0},
        {2.5000002f, 3},
        {-2.4999998f, -2},
        {1000000.5f, 1000000},
        {1000001.5f, 1000002},
        {7.25f, 7},
        {-7.75f, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(RoundToInt(c.value), c.expected);
        EXPECT_EQ(RoundToLong(c.value), c.expected);
        // Widening float to double is exact, so the double overload sees the same tie and must
        // give the same answer.
        EXPECT_EQ(RoundToLong(static_cast<double>(c.value)), c.expected);
    }
}

// The valid range is [-2^n, 2^n): the lowest value itself fits, 2^n and the next value below -2^n do not.
// Neighbours: below 2^31 floats are 128 apart, above it 256; around 2^63 floats are 2^39 / 2^40 apart,
// doubles 1024 / 2048.
TEST(Rounding, Int32RangeEdgesFromFloat) {
    // 2147483520 is 2^31 - 128, the largest float below the limit.
    EXPECT_EQ(RoundToInt(2147483520.0f), 2147483520);
    EXPECT_EQ(RoundToInt(-2147483648.0f), std::numeric_limits<int32_t>::min());
    // NaN compares false with everything, so a check that only asks "too low or too high?" would
    // let it through.
    for (float bad : {2147483648.0f, -2147483904.0f, 1e20f, std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(testing::Message() << "value " << bad);
        EXPECT_THROW(RoundToInt(bad), OverflowError);
    }
}

TEST(Rounding, Int64RangeEdgesFromFloat) {
    // This literal is 2^63 - 2^39, the last float that still fits.
    EXPECT_EQ(RoundToLong(9223371487098961920.0f), 9223371487098961920);
    EXPECT_EQ(RoundToLong(-9223372036854775808.0f), kMin64);
    for (float bad : {9223372036854775808.0f, -9223373136366403584.0f, std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(testing::Message() << "value " << bad);
        EXPECT_THROW(RoundToLong(bad), OverflowError);
    }
}

TEST(Rounding, Int64RangeEdgesFromDouble) {
    // In double the last fitting value is closer to the limit: 2^63 - 1024.
    EXPECT_EQ(RoundToLong(9223372036854774784.0), 9223372036854774784);
    EXPECT_EQ(RoundToLong(-9223372036854775808.0), kMin64);
    for (double bad : {9223372036854775808.0, -9223372036854777856.0, 1e300, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(testing::Message() << "value " << bad);
        EXPECT_THROW(RoundToLong(bad), OverflowError);
    }
}

TEST(Rounding, OverflowIsAlsoAStandardOverflowError) {
    // Callers that know nothing of ours still catch it.
    EXPECT_THROW(RoundToInt(3e9f), std::overflow_error);
}

TEST(SaturatingArithmetic, StopsAtTheLimitsInsteadOfWrapping) {
    // Sum and product saturate separately. For kMax64 and kMin64 the sum is a plain -1 while the
    // product clamps down to kMin64.
    struct Case {
        int64_t a, b, sum, product;
    };
    const Case cases[] = {
        {2, 3, 5, 6},
        {-4, 3, -1, -12},
        {kMax64, 1, kMax64, kMax64},
        {kMax64 - 1, 1, kMax64, kMax64 - 1},
        {kMin64, -1, kMin64, kMax64},  // -min does not fit: the product saturates up
        {kMin64, 1, kMin64 + 1, kMin64},
        {kMax64, kMin64, -1, kMin64},
        {kMax64, kMax64, kMax64, kMax64},
        {kMin64, kMin64, kMin64, kMax64},
        {-2, kMax64, kMax64 - 2, kMin64},
        {0, kMin64, kMin64, 0},
        {-1, kMax64, kMax64 - 1, -kMax64},
        {3037000500, 3037000500, 6074001000, kMax64},  // 3037000500^2 is just above 2^63 - 1
        {3037000499, 3037000499, 6074000998, 9223372030926249001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum);
        // Both operations must be symmetric, so each row also runs with its operands swapped.
        EXPECT_EQ(SaturatingAdd(c.b, c.a), c.sum);
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product);
        EXPECT_EQ(SaturatingMul(c.b, c.a), c.product);
    }
}

}  // namespace
}  // namespace dm
