// A number read exactly from the fixed-decimal text a numeric field stores ("  1234.50",
// "   -0.125"): its digits as a whole count of the last decimal, without going through a double.
//
// read() takes blanks or NULs, an optional "-", digits with at most one ".", and blanks or NULs;
// at least one digit and at most 15 in all. Any other text is refused (false), and then only the
// double of the text tells its value. value() is the double nearest to the number, which is what
// reading the text as a double gives ("-0.00" gives -0.0).
#pragma once

#include <cstdint>
#include <string_view>

namespace text {

struct DecimalText {
    std::uint64_t units = 0; // the digits, the decimal point left out
    int decimals = 0;        // digits after the point
    bool negative = false;   // a "-" before the digits, even of zero

    static bool read(std::string_view text, DecimalText &out);
    double value() const;
};

} // namespace text
