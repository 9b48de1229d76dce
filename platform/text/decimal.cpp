#include "platform/text/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace text {

namespace {

using Units = Decimal::Units;

constexpr int kMaxPower = 38; // 10^38 is the largest power of ten 128 signed bits hold

constexpr auto kPowers = [] {
    struct Table {
        Units at[kMaxPower + 1];
    } t{};
    t.at[0] = 1;
    for (int i = 1; i <= kMaxPower; ++i)
        t.at[i] = t.at[i - 1] * 10;
    return t;
}();

// 10^0 .. 10^22: every one of them is a double exactly.
constexpr double kDoublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

Units magnitude(Units u) { return u < 0 ? -u : u; }

bool fitsInt64(Units u) { return u >= INT64_MIN && u <= INT64_MAX; }

// u x 10^by, false when it does not fit. A count that fits in 64 bits times a power that does is
// one 128-bit product and cannot overflow, which saves the checked 128-bit multiplication.
bool scaleUp(Units &u, int by)
{
    if (by <= 0 || u == 0)
        return true;
    if (by > kMaxPower)
        return false;
    if (by <= 18 && fitsInt64(u)) {
        u = Units(std::int64_t(u)) * Units(std::int64_t(kPowers.at[by]));
        return true;
    }
    return !__builtin_mul_overflow(u, kPowers.at[by], &u);
}

template <class Int> Int roundedQuotient(Int n, Int d)
{
    const Int q = n / d, rest = n % d, r = rest < 0 ? -rest : rest, m = d < 0 ? -d : d;
    if (r >= m - r)
        return (n < 0) != (d < 0) ? q - 1 : q + 1;
    return q;
}

// n / d rounded half away from zero (d is not 0); in 64 bits when both fit, which is most of the
// time and several times faster.
Units roundedDivision(Units n, Units d)
{
    if (fitsInt64(n) && fitsInt64(d) && n != INT64_MIN && d != INT64_MIN)
        return roundedQuotient<std::int64_t>(std::int64_t(n), std::int64_t(d));
    return roundedQuotient<Units>(n, d);
}

// The number a double's shortest text holds ("1.25", "1e+20", "-3.5e-07"), its decimals kept to
// kMaxScale.
Decimal ofShortestText(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc())
        return Decimal::notANumber();
    const char *at = buf, *end = res.ptr;
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    Units units = 0;
    int scale = 0;
    bool afterPoint = false;
    for (; at < end && *at != 'e'; ++at) {
        if (*at == '.') {
            afterPoint = true;
            continue;
        }
        units = units * 10 + (*at - '0'); // at most 17 digits
        if (afterPoint)
            ++scale;
    }
    if (at < end) {
        int exponent = 0;
        std::from_chars(at + 1 + (at[1] == '+' ? 1 : 0), end, exponent);
        scale -= exponent;
    }
    if (scale < 0) {
        if (!scaleUp(units, -scale))
            return Decimal::notANumber();
        scale = 0;
    }
    if (scale > Decimal::kMaxScale) {
        const int drop = scale - Decimal::kMaxScale;
        units = drop > kMaxPower ? 0 : roundedDivision(units, kPowers.at[drop]);
        scale = Decimal::kMaxScale;
    }
    return Decimal::ofUnits(negative ? -units : units, scale);
}

} // namespace

Decimal Decimal::ofUnits(Units units, int scale)
{
    Decimal d;
    if (scale < 0 || scale > kMaxScale)
        return notANumber();
    d.units_ = units;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::notANumber()
{
    Decimal d;
    d.scale_ = -1;
    return d;
}

Decimal Decimal::of(double value)
{
    if (!std::isfinite(value))
        return notANumber();
    // A number of few digits is found at the first scale whose count of units reads back as the
    // value: a decimal of at most 15 digits that reads as the double is the one it stands for.
    for (int scale = 0; scale <= 15; ++scale) {
        const double scaled = value * kDoublePowers[scale];
        if (!(std::fabs(scaled) < 1e15))
            break;
        const double units = std::nearbyint(scaled);
        if (units / kDoublePowers[scale] == value)
            return Decimal(static_cast<std::int64_t>(units), scale);
    }
    return ofShortestText(value);
}

Decimal Decimal::of(const DecimalText &stored)
{
    const auto units = static_cast<std::int64_t>(stored.units);
    return Decimal(stored.negative ? -units : units, stored.decimals);
}

bool Decimal::unitsAt(int scale, Units &out) const
{
    out = units_;
    return isNumber() && scale >= scale_ && scaleUp(out, scale - scale_);
}

Decimal Decimal::roundedWide(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (!isNumber() || scale_ <= decimals)
        return *this;
    return ofUnits(roundedDivision(units_, kPowers.at[scale_ - decimals]), decimals);
}

double Decimal::toDouble() const
{
    if (!isNumber())
        return std::numeric_limits<double>::quiet_NaN();
    // Both exact doubles, so their quotient is rounded once: the double nearest to the number.
    if (magnitude(units_) < (Units(1) << 53) && scale_ <= 22)
        return double(static_cast<std::int64_t>(units_)) / kDoublePowers[scale_];
    // Otherwise the number's text, which from_chars reads to the nearest double.
    char buf[64];
    char *at = buf + sizeof buf;
    Units u = magnitude(units_);
    do {
        *--at = char('0' + int(u % 10));
        u /= 10;
    } while (u != 0);
    if (units_ < 0)
        *--at = '-';
    std::string digits(at, buf + sizeof buf);
    digits += 'e';
    digits += std::to_string(-scale_);
    double out = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return out;
}

Decimal Decimal::operator-() const
{
    if (!isNumber())
        return *this;
    return ofUnits(-units_, scale_);
}

Decimal Decimal::addWide(const Decimal &a, const Decimal &b)
{
    if (!a.isNumber() || !b.isNumber())
        return Decimal::notANumber();
    const int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    Units x = a.units_, y = b.units_, sum = 0;
    if (!scaleUp(x, scale - a.scale_) || !scaleUp(y, scale - b.scale_) || __builtin_add_overflow(x, y, &sum))
        return Decimal::notANumber();
    return Decimal::ofUnits(sum, scale);
}

Decimal operator-(const Decimal &a, const Decimal &b) { return a + -b; }

Decimal operator*(const Decimal &a, const Decimal &b)
{
    if (!a.isNumber() || !b.isNumber())
        return Decimal::notANumber();
    Units product = 0;
    if (fitsInt64(a.units_) && fitsInt64(b.units_))
        product = Units(std::int64_t(a.units_)) * Units(std::int64_t(b.units_)); // below 2^126
    else if (__builtin_mul_overflow(a.units_, b.units_, &product))
        return Decimal::notANumber();
    return Decimal::ofUnits(product, a.scale_ + b.scale_);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    const Decimal d = a - b;
    return d.isNumber() && d.units_ == 0;
}

bool operator<(const Decimal &a, const Decimal &b)
{
    const Decimal d = a - b;
    return d.isNumber() && d.units_ < 0;
}

Decimal Quotient::rounded(int decimals) const
{
    const Decimal &a = numerator_, &b = denominator_;
    if (!a.isNumber() || !b.isNumber())
        return Decimal::notANumber();
    if (decimals < 0)
        decimals = 0;
    if (b.sign() == 0)
        return Decimal::ofUnits(0, decimals);
    // a / b at `decimals` = a.units x 10^(b.scale - a.scale + decimals) / b.units, carried to whole
    // counts on either side.
    Units n = a.units(), d = b.units();
    const int shift = b.scale() - a.scale() + decimals;
    if (!(shift >= 0 ? scaleUp(n, shift) : scaleUp(d, -shift)))
        return Decimal::notANumber();
    return Decimal::ofUnits(roundedDivision(n, d), decimals);
}

} // namespace text
