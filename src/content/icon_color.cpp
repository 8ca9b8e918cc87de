/*
 * Turns "#RRGGBB" text into a packed colour number, and checks the field with the same parser
 * while a definition is being read.
 */
#include "content/icon_color.h"

#include "content/field_reader.h"

namespace dm {

std::optional<uint32_t> ParseIconColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (char c : text.substr(1)) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        else return std::nullopt;
        value = value * 16 + digit;
    }
    // The shift makes room for a fixed low byte of 0xFF: "#FF8000" parses to 0xFF8000 and returns
    // 0xFF8000FF.
    return value << 8 | 0xFFu;
}

void ReadIconColor(FieldReader& r, std::string& color) {
    r.Read("iconColor", color);
    // Bad text stays in `color`; only the error is recorded.
    if (!color.empty() && !ParseIconColor(color))
        r.Fail("iconColor", "\"" + color + "\" is no colour: write it as \"#RRGGBB\"");
}

}  // namespace dm
