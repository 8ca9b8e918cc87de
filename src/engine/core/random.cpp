/*
 * Turns a 64-bit seed into a repeatable stream of numbers. Seed fills the four state words,
 * NextU64 steps them, and the other methods draw from it, so results depend on the order of calls.
 */
#include "engine/core/random.h"

#include <cmath>

namespace dm {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed on each call, so the words differ even for seed 0; an all-zero state
    // would only ever yield zeros.
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits scaled by 2^-24: every float step of [0, 1) equally likely, 1 itself never.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

int64_t Random::Range(int64_t min, int64_t maxExclusive) {
    if (maxExclusive <= min) return min;
    // Unsigned subtraction holds even the widest span without overflow.
    uint64_t span = static_cast<uint64_t>(maxExclusive) - static_cast<uint64_t>(min);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // For span 10 the limit ends in 610, so the six largest draws are repeated.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + r % span);
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
    return static_cast<int32_t>(Range(static_cast<int64_t>(min), static_cast<int64_t>(maxExclusive)));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 Random::InsideUnitCircle() {
    // Rejection from the square keeps the distribution uniform over the disc.
    for (;;) {
        // Each try uses two draws, and about 79% of tries are kept.
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace dm
