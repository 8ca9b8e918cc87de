#pragma once
// Numbers that grow with a level, authored as a base and a growth term and evaluated on demand.
#include <cstdint>

namespace dm {

// level - 1 in 32-bit arithmetic that wraps (the lowest level has the highest number of steps).
constexpr int32_t LevelSteps(int32_t level) { return static_cast<int32_t>(static_cast<uint32_t>(level) - 1u); }

struct LinearInt {
    int32_t baseValue = 0;
    int32_t bonusPerLevel = 0;
    // baseValue + bonusPerLevel * (level - 1) in 32-bit arithmetic that wraps.
    int32_t Get(int32_t level) const;
};

struct LinearLong {
    int64_t baseValue = 0;
    int64_t bonusPerLevel = 0;
    // baseValue + bonusPerLevel * (level - 1) in 64-bit arithmetic that wraps.
    int64_t Get(int32_t level) const;
};

struct LinearFloat {
    float baseValue = 0;
    float bonusPerLevel = 0;
    // bonusPerLevel * (float)(level - 1) + baseValue in single precision; level - 1 wraps like LinearInt's.
    float Get(int32_t level) const { return bonusPerLevel * static_cast<float>(LevelSteps(level)) + baseValue; }
};

struct ExponentialLong {
    int64_t multiplier = 1;
    float baseValue = 1;
    // multiplier * baseValue^(level - 1), in single precision, rounded to int64 with halves to even.
    // A result outside the int64 range throws OverflowError.
    int64_t Get(int32_t level) const;
};

}  // namespace dm
