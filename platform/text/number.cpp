#include "platform/text/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace text {

namespace {

// 10^0 .. 10^22: every one of them is a double exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

// The rounding is read from the value times 10^decimals when it is clear of a half: the shortest
// text of the value and the value itself lie within a unit of the product's last bit of each other,
// so a product more than eight of those units away from a half rounds to the same digits as the
// text would.
bool roundedUnits(double value, int decimals, std::uint64_t &units)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15 || !std::isfinite(value))
        return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < 0x1p45))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-49 + 0x1p-60)
        return false;
    units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

double roundDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0.0)
        return 0.0;
    if (decimals < 0)
        decimals = 0;
    // Units / 10^decimals, two exact doubles, is the double nearest to the rounded decimal number,
    // which is what reading its text gives.
    if (std::uint64_t units = 0; roundedUnits(value, decimals, units)) {
        const double out = double(units) / kPowersOfTen[decimals];
        return units == 0 ? 0.0 : value < 0 ? -out : out;
    }
    // The shortest text that reads back as this double is the decimal number the user meant.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (res.ec != std::errc())
        return value;
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return value;
    const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
    if (cut >= text.size())
        return value;
    std::string digits(text.substr(0, decimals == 0 ? point : cut));
    if (text[cut] >= '5') {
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
