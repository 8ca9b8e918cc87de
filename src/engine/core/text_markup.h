#pragma once
// The markup of the interface's texts: <b>...</b> bold, <i>...</i> italic (nested as they like),
// <color=NAME>...</color> or <color=#RRGGBB>...</color> in a colour (red, green, blue, yellow, orange,
// white, gray), and the entities &lt; &gt; &amp; for the characters that would otherwise start markup. Anything else, an
// unknown tag or a closing tag with nothing open included, is text as written. Texts a player typed are
// escaped (EscapeMarkup) before they join markup, so that they always show as typed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

struct MarkupRun {
    std::string text;  // plain text, entities decoded
    bool bold = false;
    bool italic = false;
    uint32_t color = kTextColor;  // 0xRRGGBB, or kTextColor: the colour the text is drawn in

    static constexpr uint32_t kTextColor = 0xFF000000u;
    bool operator==(const MarkupRun&) const = default;
};

// The text in runs of one style each, in order; neighbouring runs differ in style. Empty for "".
std::vector<MarkupRun> ParseMarkup(std::string_view markup);
// What the reader sees: the runs' text joined.
std::string PlainText(std::string_view markup);
// `text` as markup that shows exactly `text`: '&', '<' and '>' become entities.
std::string EscapeMarkup(std::string_view text);

}  // namespace dm
