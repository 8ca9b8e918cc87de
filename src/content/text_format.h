#pragma once
// Small text helpers for tooltips and panels.
#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

// Replaces every occurrence of `token` in `text`.
void ReplaceAll(std::string& text, std::string_view token, std::string_view value);
// The shortest decimal text that reads back as the same float ("1.5", "10", "0.1").
std::string FormatFloat(float value);
std::string YesNo(bool value);
// Durations as "2d 3h", " 1m 30s", " 1.5s"; "0s" for nothing.
std::string PrettySeconds(double seconds);

}  // namespace dm
