/*
 * Turns floats into integers by testing for NaN and both range ends before converting, because
 * casting an out-of-range float is undefined in C++.
 */
#include "world/player/player_numbers.h"

#include <cmath>
#include <limits>

#include "engine/core/rounding.h"

namespace dm::player_numbers {
namespace {
// 2^31 and 2^63 are exact in single precision; every float below them converts without overflow.
constexpr float kTwo31 = 2147483648.0f;
constexpr float kTwo63 = 9223372036854775808.0f;
}  // namespace

int32_t Round32(float value) {
    // NaN compares false with everything, so it would slip through both range tests below.
    if (std::isnan(value)) return 0;
    if (value >= kTwo31) return std::numeric_limits<int32_t>::max();
    if (value < -kTwo31) return std::numeric_limits<int32_t>::min();
    return RoundToInt(value);
}

int64_t Round64(float value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo63) return std::numeric_limits<int64_t>::max();
    // Strictly less: -2^63 itself fits and converts exactly.
    if (value < -kTwo63) return std::numeric_limits<int64_t>::min();
    return RoundToLong(value);
}

int32_t Trunc32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo31) return std::numeric_limits<int32_t>::max();
    if (value < -kTwo31) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t WrapAdd(int32_t a, int32_t b) {
    // Added as unsigned because signed overflow is undefined: 2147483647 + 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace dm::player_numbers
