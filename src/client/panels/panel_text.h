#pragma once
// Number formats the panels share.
#include <cstdint>
#include <string>

namespace dm {

// `value` with exactly `decimals` digits after the point ("F2" is 2), rounded to the nearest, halves away
// from zero.
std::string FixedDecimals(double value, int decimals);
// Digits in groups of three, "1,234,567", for gold and other large amounts.
std::string GroupedDigits(int64_t value);

}  // namespace dm
