#include "world/items/tooltip_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/text_format.h"

namespace dm {

std::string RoundedPercent(float fraction) {
    float percent = fraction * 100.0f;
    // nearbyint rounds in the default mode: to nearest, ties to even.
    float rounded = std::nearbyint(percent);
    if (std::isfinite(rounded) && std::fabs(rounded) < 9.0e15f) return std::to_string(static_cast<long long>(rounded));
    return FormatFloat(rounded);
}

std::string FixedDecimals(float value, int decimals) {
    if (!std::isfinite(value)) return FormatFloat(value);
    decimals = std::clamp(decimals, 0, 6);
    // A float has 24 significant bits and 10^6 needs 20 more: the scaled double is exact, so rounding it
    // sees a true half where the float holds one.
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace dm
