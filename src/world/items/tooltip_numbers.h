#pragma once
// Numbers as item and skill tooltips show them.
#include <string>

namespace dm {

// A fraction as a whole percentage: 0.055 gives "6", 0.125 gives "12" (halves to the even neighbour).
// The product is taken in single precision, as the authored values are. Values too large for an integer
// are written as the float they are instead of failing.
std::string RoundedPercent(float fraction);

// `value` with exactly `decimals` digits after the point ("2.50"); no minus sign on a value that rounds to 0.
std::string FixedDecimals(float value, int decimals);

}  // namespace dm
