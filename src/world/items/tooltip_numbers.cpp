#include "world/items/tooltip_numbers.h"

#include <cmath>
#include <cstdio>

#include "content/text_format.h"

namespace dm {

std::string RoundedPercent(float fraction) {
    float percent = fraction * 100.0f;
    // nearbyint rounds in the default mode: to nearest, ties to even.
    float rounded = std::nearbyint(percent);
    if (std::isfinite(rounded) && std::fabs(rounded) < 9.0e15f)
        return std::to_string(static_cast<long long>(rounded));
    return FormatFloat(rounded);
}

std::string FixedDecimals(float value, int decimals) {
    if (!std::isfinite(value)) return FormatFloat(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    std::string text = buffer;
    // "-0.0" reads as a fault in a tooltip; a value that shows as zero shows without a sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace dm
