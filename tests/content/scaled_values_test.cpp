#include "content/scaled_values.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/rounding.h"

namespace dm {
namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(LinearInt, BasePlusBonusPerLevelAfterTheFirst) {
    struct Case {
        LinearInt value;
        int32_t level, expected;
    };
    const Case cases[] = {
        {{10, 5}, 1, 10},
        {{10, 5}, 3, 20},
        {{10, 5}, 0, 5},  // level 0 is base - bonus
        {{10, 5}, -2, -5},
        {{-3, -4}, 6, -23},
        {{7, 0}, 1000, 7},
        // 32-bit wrap-around: max + 1 is min; 2^30 * 4 is 2^32, which is 0.
        {{kMax32, 1}, 2, kMin32},
        {{0, 1 << 30}, 5, 0},
        {{kMin32, 1}, 0, kMax32},
        {{1, 3}, kMax32, 2147483643},  // 1 + 3 * (2^31 - 2) = 6442450939, minus 2^32
        {{0, 1}, kMin32, kMax32},      // level - 1 itself wraps: -2^31 - 1 is 2^31 - 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.value.baseValue << ", " << c.value.bonusPerLevel << "} at level "
                                        << c.level);
        EXPECT_EQ(c.value.Get(c.level), c.expected);
    }
}

TEST(LinearLong, BasePlusBonusPerLevelIn64Bits) {
    struct Case {
        LinearLong value;
        int32_t level;
        int64_t expected;
    };
    const Case cases[] = {
        {{10, 5}, 1, 10},
        {{10, 5}, 3, 20},
        {{10, 5}, 0, 5},
        {{100, 10}, -4, 50},
        {{0, 3000000000}, 4, 9000000000},  // beyond 32 bits
        {{1, kMax32}, kMax32, 1 + int64_t{kMax32} * (kMax32 - 1)},
        {{kMax64, 1}, 2, kMin64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.value.baseValue << ", " << c.value.bonusPerLevel << "} at level "
                                        << c.level);
        EXPECT_EQ(c.value.Get(c.level), c.expected);
    }
}

TEST(LinearFloat, BonusTimesLevelStepsPlusBaseInSinglePrecision) {
    struct Case {
        LinearFloat value;
        int32_t level;
        float expected;
    };
    const Case cases[] = {
        {{1.5f, 0.25f}, 5, 2.5f},
        {{1.5f, 0.25f}, 1, 1.5f},
        {{1.5f, 0.25f}, 0, 1.25f},
        {{2.0f, -0.5f}, 3, 1.0f},
        // (1 + 2^-23) * 3 = 3 + 1.5 ulp rounds (to even) to 3 + 2^-21 in float before the base is added;
        // evaluated in double, or fused into one multiply-add, it would be 3 * 2^-23.
        {{-3.0f, 1.0f + 0x1p-23f}, 4, 0x1p-21f},
        // 2^24 + 1 is not a float: the sum rounds to 2^24 (to even).
        {{16777216.0f, 1.0f}, 2, 16777216.0f},
        // level - 1 wraps in 32 bits as for LinearInt: the lowest level is 2^31 - 1 steps, 2^31 as a float.
        {{0.5f, 1.0f}, kMin32, 2147483648.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.value.baseValue << ", " << c.value.bonusPerLevel << "} at level "
                                        << c.level);
        EXPECT_EQ(c.value.Get(c.level), c.expected);  // exact: the evaluation order is part of the rule
    }
}

TEST(ExponentialLong, MultiplierTimesBaseToTheLevelStepsRoundedHalfToEven) {
    struct Case {
        ExponentialLong value;
        int32_t level;
        int64_t expected;
    };
    const Case cases[] = {
        {{100, 1.1f}, 1, 100},
        {{100, 1.1f}, 2, 110},   // 1.1f * 100 = 110.0000024, nearest float 110
        {{100, 1.1f}, 10, 236},  // 1.1^9 * 100 = 235.79
        {{100, 1.1f}, 0, 91},    // 100 / 1.1 = 90.9
        {{3, 2.0f}, 11, 3072},
        {{5, 0.5f}, 2, 2},  // 2.5 goes to the even 2
        {{3, 0.5f}, 2, 2},  // 1.5 goes to the even 2
        {{7, 0.5f}, 2, 4},  // 3.5 goes to the even 4
        {{1, 2.5f}, 3, 6},  // 6.25
        {{-100, 1.5f}, 3, -225},
        // (2 - 2^-23) * 2^62 = 2^63 - 2^39, the largest float below 2^63: still in range.
        {{int64_t{1} << 62, 2.0f - 0x1p-23f}, 2, 9223371487098961920},
        // -2^63 is the lowest int64 itself.
        {{-(int64_t{1} << 62), 2.0f}, 2, kMin64},
        // The lowest level is 2^31 - 1 steps (level - 1 wraps).
        {{7, 1.0f}, kMin32, 7},
        {{7, 0.5f}, kMin32, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.value.multiplier << ", " << c.value.baseValue << "} at level "
                                        << c.level);
        EXPECT_EQ(c.value.Get(c.level), c.expected);
    }
}

TEST(ExponentialLong, ResultOutsideTheInt64RangeIsAnOverflowError) {
    struct Case {
        ExponentialLong value;
        int32_t level;
    };
    const Case cases[] = {
        {{int64_t{1} << 62, 2.0f}, 2},     // exactly 2^63
        {{-(int64_t{1} << 62), 2.0f}, 3},  // -2^64
        {{1000, 10.0f}, 20},               // 10^22
        {{1, 2.0f}, 200},                  // 2^199 is infinite in float
        {{100, 0.0f}, 0},                  // 0^-1 is infinite
        {{0, 0.0f}, 0},                    // infinity times 0 is not a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.value.multiplier << ", " << c.value.baseValue << "} at level "
                                        << c.level);
        EXPECT_THROW(c.value.Get(c.level), OverflowError);
    }
}

}  // namespace
}  // namespace dm
