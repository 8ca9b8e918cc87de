#include "client/panels/panel_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace dm {

namespace {
// Whether `value` lies exactly halfway between two texts of `decimals` digits. Such values have short
// exact decimal expansions, so enough printed digits show them whole.
bool IsTie(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 60, value);
    const std::string text = buffer;
    const size_t point = text.find('.');
    if (point == std::string::npos) return false;
    const size_t next = point + 1 + size_t(decimals);
    return next < text.size() && text[next] == '5' && text.find_first_not_of('0', next + 1) == std::string::npos;
}
}  // namespace

std::string FixedDecimals(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // Halves round away from zero, as people write them (2.5 % reads 3 %); printf alone would go to even.
    if (std::isfinite(value) && IsTie(value, decimals))
        value = std::nextafter(value, value < 0 ? -std::numeric_limits<double>::infinity()
                                                : std::numeric_limits<double>::infinity());
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // -0.00 reads as 0.00: a bar at nothing is not below nothing.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string GroupedDigits(int64_t value) {
    const std::string digits = std::to_string(value);
    const size_t start = digits.front() == '-' ? 1 : 0;
    std::string grouped = digits.substr(0, start);
    for (size_t i = start; i < digits.size(); ++i) {
        // A comma before every digit that has a multiple of three digits after it.
        if (i > start && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace dm
