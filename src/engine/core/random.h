#pragma once
// The one random source. Its own generator (xoshiro256**) and its own mapping to ranges, so that a seed
// gives the same sequence on every platform and standard library.
#include <cstdint>

#include "engine/core/math.h"

namespace dm {

class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDull) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Uniform in [0, 1). The open upper end makes a chance of 1 always succeed and a chance of 0 never.
    float Value();
    // Uniform in [min, max), or min when max <= min.
    int32_t Range(int32_t min, int32_t maxExclusive);
    int64_t Range(int64_t min, int64_t maxExclusive);
    // Uniform in [min, max].
    float Range(float min, float max);
    // Uniform point in the unit disc.
    Vector2 InsideUnitCircle();

private:
    uint64_t s_[4];
};

}  // namespace dm
