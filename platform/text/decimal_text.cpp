#include "platform/text/decimal_text.h"

#include <cstddef>

namespace text {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool isPad(char c) { return c == ' ' || c == '\0'; }

} // namespace

bool DecimalText::read(std::string_view text, DecimalText &out)
{
    const char *at = text.data(), *end = at + text.size();
    while (at < end && isPad(*at))
        ++at;
    while (end > at && isPad(end[-1]))
        --end;
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    // Kept in locals, not in `out`, so that the loop runs in registers.
    std::uint64_t units = 0;
    const char *point = nullptr;
    for (const char *p = at; p < end; ++p) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
        if (digit < 10)
            units = units * 10 + digit;
        else if (*p == '.' && !point)
            point = p;
        else
            return out = DecimalText(), false;
    }
    const std::ptrdiff_t digits = (end - at) - (point ? 1 : 0);
    out.units = units;
    out.decimals = point ? int(end - point - 1) : 0;
    out.negative = negative;
    return digits > 0 && digits <= 15;
}

double DecimalText::value() const
{
    // Both are exact doubles (below 2^53 and 10^15), so their quotient is rounded once: the double
    // nearest to the number.
    const double magnitude = double(units) / kPowersOfTen[decimals];
    return negative ? -magnitude : magnitude;
}

} // namespace text
