// An exact model of decimal arithmetic for the tests, written apart from text::Decimal so that the
// model, not the code under test, decides: a number is a whole count of units of a known 10^-scale
// in a 128-bit integer, sums and products are integer sums and products, and a division is rounded
// half away from zero from its definition (the nearest whole count; a half goes away from zero).
// Random operands are made as a user or a table makes them: the double of their text.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace exact_model {

using Int = __int128;

inline Int pow10(int n)
{
    Int p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

inline Int magnitude(Int n) { return n < 0 ? -n : n; }

// n / d rounded half away from zero: floor(|n| / |d| + 1/2) with the quotient's sign; 0 when d is 0.
inline Int roundedDivision(Int n, Int d)
{
    if (d == 0)
        return 0;
    const Int q = (2 * magnitude(n) + magnitude(d)) / (2 * magnitude(d));
    return (n < 0) != (d < 0) ? -q : q;
}

// Whether n / d lies exactly half-way between two whole counts.
inline bool isTie(Int n, Int d) { return d != 0 && (2 * n) % d == 0 && ((2 * n) / d) % 2 != 0; }

// The text of units x 10^-scale ("-12.3400").
inline std::string text(Int units, int scale)
{
    std::string digits;
    Int m = magnitude(units);
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    while (int(digits.size()) < scale + 1)
        digits.insert(digits.begin(), '0');
    if (scale > 0)
        digits.insert(digits.end() - scale, '.');
    return (units < 0 ? "-" : "") + digits;
}

// The double a field holding units x 10^-scale reads as, or a user typing it gives: the double
// nearest to it (a quotient of two exact doubles is rounded once, so it is that one; a longer
// number is read from its text with from_chars, which, unlike strtod, reads the same point in
// every locale).
inline double toDouble(Int units, int scale)
{
    if (magnitude(units) < (Int(1) << 53) && scale <= 22) {
        double power = 1; // exact up to 10^22
        for (int i = 0; i < scale; ++i)
            power *= 10;
        return double(static_cast<std::int64_t>(units)) / power;
    }
    const std::string digits = text(units, scale);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A whole count of at most `digits` digits, as often short as long (so that sums and quotients
// meet halves often), negative when `signed` allows and the draw says so.
inline Int draw(std::mt19937_64 &rng, int digits, bool negative = false)
{
    const int length = 1 + int(rng() % unsigned(digits));
    const Int value = Int(rng() % std::uint64_t(pow10(length)));
    return negative && rng() % 2 ? -value : value;
}

// A case of a table of ties: what it is, the result of the routines under test, the number expected.
template <class Result> struct TieCase {
    const char *what;
    std::function<Result()> result;
    double expected;
};

} // namespace exact_model
