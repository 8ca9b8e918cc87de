#pragma once
// The add-player request's extra bytes as the lobby uses them: the chosen character's index as a 4-byte
// little-endian signed integer. Anything but exactly 4 bytes is no index, and the server ignores the request.
#include <cstdint>
#include <optional>
#include <vector>

namespace dm {

inline std::vector<uint8_t> CharacterIndexBytes(int32_t index) {
    const auto u = static_cast<uint32_t>(index);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

inline std::optional<int32_t> CharacterIndexFrom(const std::optional<std::vector<uint8_t>>& extra) {
    if (!extra || extra->size() != 4) return std::nullopt;
    const auto& b = *extra;
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

}  // namespace dm
