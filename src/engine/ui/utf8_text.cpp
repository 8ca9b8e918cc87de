/*
 * Counts and cuts UTF-8 by telling lead bytes from continuation bytes (10xxxxxx), without
 * validating the text.
 */
#include "engine/ui/utf8_text.h"

namespace dm::ui {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t CodePointCount(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

std::string FirstCodePoints(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Reached at the lead byte of the first surplus character, so the cut never splits a
        // sequence.
        if (seen == count) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

void PopCodePoint(std::string& text) {
    while (!text.empty()) {
        // Trailing continuation bytes go first, then their lead byte ends the loop.
        const bool lead = !IsContinuation(text.back());
        text.pop_back();
        if (lead) return;
    }
}

}  // namespace dm::ui
