#pragma once
// The "iconColor" field of items and skills: "#RRGGBB", the colour the client paints the definition's
// icon in (a potion's liquid, a gem, a skill's glow). Empty: the client's default for the kind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm {

class FieldReader;

// 0xRRGGBBFF for a "#RRGGBB" text; none for anything else.
std::optional<uint32_t> ParseIconColor(std::string_view text);
// Reads the field into `color`, with an error for a text that is no colour.
void ReadIconColor(FieldReader& reader, std::string& color);

}  // namespace dm
