// Decimal arithmetic rules shared by every layer.
//   roundDecimal  rounds half away from zero at n decimals, the way the decimal number the user
//                 sees would round (1.005 -> 1.01, -2.675 -> -2.68), not the way its binary double
//                 happens to lie.
//   roundedUnits  the same rounding as an integer count of the last decimal, when it is cheap to tell.
//   safeDivide    a / b, or 0 when b is 0: the system's rule for every division.
#pragma once

#include <cstdint>

namespace text {

double roundDecimal(double value, int decimals);
// roundDecimal's magnitude as a whole number of 10^-decimals, when the value times 10^decimals
// tells it (below 2^45 and clear of a half); false otherwise, and then only the text of the value
// does.
bool roundedUnits(double value, int decimals, std::uint64_t &units);
double safeDivide(double numerator, double denominator);

} // namespace text
