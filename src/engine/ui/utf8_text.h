#pragma once
// Counting and cutting UTF-8 text by characters (code points), for input fields and their limits.
#include <cstddef>
#include <string>
#include <string_view>

namespace dm::ui {

size_t CodePointCount(std::string_view text);
// Keeps the first `count` code points.
std::string FirstCodePoints(std::string_view text, size_t count);
// Removes the last code point, if any.
void PopCodePoint(std::string& text);

}  // namespace dm::ui
