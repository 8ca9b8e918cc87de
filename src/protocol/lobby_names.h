#pragma once
// The rule account and character names share: 1 to `maxLength` characters, each an ASCII letter, a digit
// or an underscore. Names end up in log lines, file rows and other players' screens, so nothing else
// gets through.
#include <cstdint>
#include <string_view>

namespace dm {

inline bool IsAllowedLobbyName(std::string_view name, int32_t maxLength) {
    if (name.empty() || name.size() > static_cast<size_t>(maxLength < 0 ? 0 : maxLength)) return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace dm
