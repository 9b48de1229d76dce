// Decimal arithmetic rules shared by every layer.
//   roundDecimal  rounds half away from zero at n decimals, the way the decimal number the user
//                 sees would round (1.005 -> 1.01, -2.675 -> -2.68), not the way its binary double
//                 happens to lie.
//   safeDivide    a / b, or 0 when b is 0: the system's rule for every division.
#pragma once

namespace text {

double roundDecimal(double value, int decimals);
double safeDivide(double numerator, double denominator);

} // namespace text
