/*
 * Evaluates the level formulas; level 1 means zero steps, which leaves the plain base or
 * multiplier.
 */
#include "content/scaled_values.h"

#include <cmath>

#include "engine/core/rounding.h"

namespace dm {

int32_t LinearInt::Get(int32_t level) const {
    // Unsigned arithmetic wraps by definition; signed overflow would be undefined.
    uint32_t steps = static_cast<uint32_t>(level) - 1u;
    return static_cast<int32_t>(static_cast<uint32_t>(baseValue) + static_cast<uint32_t>(bonusPerLevel) * steps);
}

int64_t LinearLong::Get(int32_t level) const {
    // Widened before subtracting, so the lowest int32 level does not wrap here as it does in
    // LinearInt.
    uint64_t steps = static_cast<uint64_t>(static_cast<int64_t>(level) - 1);
    return static_cast<int64_t>(static_cast<uint64_t>(baseValue) + static_cast<uint64_t>(bonusPerLevel) * steps);
}

int64_t ExponentialLong::Get(int32_t level) const {
    // Multiplier 100 and base 2 at level 4 give 2^3 * 100 = 800.
    float p = std::pow(baseValue, static_cast<float>(LevelSteps(level)));
    float v = p * static_cast<float>(multiplier);
    return RoundToLong(v);
}

}  // namespace dm
