#include "engine/core/rounding.h"

#include <cmath>
#include <limits>
#include <string>

namespace dm {
namespace {
template <typename Int, typename Real>
Int RoundHalfEven(Real value) {
    // nearbyint uses the default rounding mode: to nearest, ties to even.
    Real r = std::nearbyint(value);
    // 2^63 (and 2^31) are exact in float and double; the valid range is [-2^n, 2^n).
    constexpr Real lo = static_cast<Real>(std::numeric_limits<Int>::min());
    constexpr Real hi = -lo;
    if (!(r >= lo && r < hi)) throw OverflowError("value " + std::to_string(value) + " is outside the integer range");
    return static_cast<Int>(r);
}
}  // namespace

int32_t RoundToInt(float value) { return RoundHalfEven<int32_t>(static_cast<double>(value)); }
int64_t RoundToLong(float value) { return RoundHalfEven<int64_t>(value); }
int64_t RoundToLong(double value) { return RoundHalfEven<int64_t>(value); }

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

}  // namespace dm
