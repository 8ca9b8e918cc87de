#pragma once
// Numbers as item and skill tooltips show them.
#include <string>

namespace dm {

// A fraction as a whole percentage: 0.055 gives "6", 0.125 gives "12" (halves to the even neighbour).
// The product is taken in single precision, as the authored values are. Values too large for an integer
// are written as the float they are instead of failing.
std::string RoundedPercent(float fraction);

// `value` with exactly `decimals` (0 to 6) digits after the point: 2.5 gives "2.50", and a half of the
// last digit rounds away from zero (1.25 with one decimal gives "1.3"), as people round by hand. No minus
// sign on a value that shows as zero.
std::string FixedDecimals(float value, int decimals);

}  // namespace dm
