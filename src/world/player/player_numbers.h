#pragma once
// The single-precision arithmetic of the player's rules, made total: a value beyond the integer range
// (an extreme template, a huge reward) stops at the range's end instead of throwing in the middle of a
// frame, and NaN counts as 0.
#include <cstdint>

namespace dm::player_numbers {

// Nearest integer, halves to the even neighbour.
int32_t Round32(float value);
int64_t Round64(float value);
// Toward zero.
int32_t Trunc32(float value);
// 32-bit sums that wrap like the authored arithmetic of Entity's values.
int32_t WrapAdd(int32_t a, int32_t b);

}  // namespace dm::player_numbers
