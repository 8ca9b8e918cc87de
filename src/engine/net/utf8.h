#pragma once
#include <string_view>

namespace dm::net {
// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);
}  // namespace dm::net
