#include "platform/text/number.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace text {

double roundDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0.0)
        return 0.0;
    if (decimals < 0)
        decimals = 0;
    // The shortest text that reads back as this double is the decimal number the user meant.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (res.ec != std::errc())
        return value;
    std::string digits(buf, res.ptr);
    std::size_t point = digits.find('.');
    if (point == std::string::npos)
        return value;
    std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
    if (cut >= digits.size())
        return value;
    bool up = digits[cut] >= '5';
    digits.resize(decimals == 0 ? point : cut);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '.')
                continue;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    double out = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // A negative value that rounds to zero is 0, never -0 (which would be written "-0.00").
    if (out == 0.0)
        return 0.0;
    return value < 0 ? -out : out;
}

double safeDivide(double numerator, double denominator) { return denominator == 0.0 ? 0.0 : numerator / denominator; }

} // namespace text
