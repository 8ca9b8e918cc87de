#pragma once
#include <cstdint>

namespace dm {
// Identifies a live world object; 0 is none. Records hold ids, never pointers, so a destroyed object
// leaves no dangling reference behind.
using ObjectId = uint32_t;
constexpr ObjectId kNoObject = 0;
}  // namespace dm
