/*
 * Fills tooltip templates and formats numbers and durations without using the locale.
 */
#include "content/text_format.h"

#include <charconv>
#include <cmath>

namespace dm {

void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
    // An empty token matches at every position, so the loop would never end.
    if (token.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(token, pos)) != std::string::npos) {
        text.replace(pos, token.size(), value);
        // Continues behind the inserted text, so a value that contains the token is not expanded
        // again.
        pos += value.size();
    }
}

std::string FormatFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator; result.ptr marks the end.
    return std::string(buffer, result.ptr);
}

std::string YesNo(bool value) { return value ? "Yes" : "No"; }

// Rounding first absorbs float error: 0.7f widens to slightly under 0.7, yet gives 700 ms and "
// 0.7s". Tenths are then cut, so 1.99 gives " 1.9s". Negative durations give "0s".
std::string PrettySeconds(double seconds) {
    // Nearest whole millisecond, halves away from zero.
    long long totalMs = std::llround(seconds * 1000.0);
    long long ms = totalMs % 1000;
    long long totalSeconds = totalMs / 1000;
    long long secs = totalSeconds % 60;
    long long minutes = (totalSeconds / 60) % 60;
    long long hours = (totalSeconds / 3600) % 24;
    long long days = totalSeconds / 86400;

    std::string t;
    if (days > 0) t += std::to_string(days) + "d";
    if (hours > 0) t += " " + std::to_string(hours) + "h";
    if (minutes > 0) t += " " + std::to_string(minutes) + "m";
    if (ms > 0)
        t += " " + std::to_string(secs) + "." + std::to_string(ms / 100) + "s";
    else if (secs > 0)
        t += " " + std::to_string(secs) + "s";
    return t.empty() ? "0s" : t;
}

}  // namespace dm
