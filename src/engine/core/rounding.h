#pragma once
// Rounding of single-precision values to integers: nearest, halves to the even neighbour.
#include <cstdint>
#include <stdexcept>

namespace dm {

struct OverflowError : std::overflow_error {
    using std::overflow_error::overflow_error;
};

// Nearest int32, halves to even; values beyond the int32 range (and NaN) are an OverflowError.
int32_t RoundToInt(float value);
// Nearest int64, halves to even; values beyond the int64 range (and NaN) are an OverflowError.
int64_t RoundToLong(float value);
int64_t RoundToLong(double value);

// 64-bit sums and products that stop at the largest (or smallest) value instead of wrapping.
int64_t SaturatingAdd(int64_t a, int64_t b);
int64_t SaturatingMul(int64_t a, int64_t b);

}  // namespace dm
