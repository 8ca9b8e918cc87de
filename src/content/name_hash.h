#pragma once
// The stable name hash by which records refer to definitions: the same on every run and platform.
#include <cstdint>
#include <string_view>

namespace dm {

// h = 23, then h = h * 31 + c for each UTF-16 code unit c of `utf8Text`, wrapping in 32 bits.
// Characters outside the basic plane count as their two surrogate units; invalid UTF-8 bytes as U+FFFD.
int32_t GetStableHashCode(std::string_view utf8Text);

}  // namespace dm
