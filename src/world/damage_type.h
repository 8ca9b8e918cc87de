#pragma once
#include <cstdint>

namespace dm {
// The outcome of one hit; travels as one byte.
enum class DamageType : uint8_t { Normal = 0, Block = 1, Crit = 2 };
}  // namespace dm
