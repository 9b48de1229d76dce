// Exact decimal arithmetic for every value the system computes from the decimals it stores or is
// typed: sums and running totals, quantity x unit value, the cost and price formulas.
//
// Decimal is a whole count of units of 10^-scale, the count held in 128 bits: a sum or a product
// of table values (a numeric field holds at most 14 characters) is exact, with room to spare, so
// a result is rounded once, half away from zero, from its exact value. In binary doubles a tie is
// lost (0.03 + 0.005 is 0.034999...). A result beyond what 128 bits hold is not a number: it
// stays one through further arithmetic and reads as NaN, which no field or mask takes.
//
// A double stands for a decimal, the shortest text that reads back as it: a number typed or read
// from a field has at most 15 digits, and that text is exactly the number. of(double) takes that
// number; toDouble() gives the double nearest to a number, which stands for it again as long as
// it has at most 15 significant digits (every sum and product of field values the system shows
// or stores has).
//
// Quotient is a / b kept exact until it is rounded, so that a division rounds from its exact
// quotient and never from a rounded one. A zero divisor yields 0, the system's rule for every
// division.
#pragma once

#include "platform/text/decimal_text.h"

#include <cstdint>

namespace text {

class Decimal {
  public:
    using Units = __int128;

    constexpr Decimal() = default;
    // units x 10^-scale; scale from 0 to kMaxScale.
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    static Decimal ofUnits(Units units, int scale);
    static Decimal notANumber();

    // The number a double stands for (NaN and infinities: not a number). A number of more than
    // kMaxScale decimals, which no field or computation of the system has, is rounded to them.
    static Decimal of(double value);
    // The number a numeric field's text holds, exactly ("-0.00" is 0).
    static Decimal of(const DecimalText &stored);

    bool isNumber() const { return scale_ >= 0; }
    Units units() const { return units_; }
    int scale() const { return scale_; }
    int sign() const { return units_ > 0 ? 1 : units_ < 0 ? -1 : 0; }
    // The number as a whole count of 10^-scale: false when it has more decimals or the count
    // does not fit.
    bool unitsAt(int scale, Units &out) const;

    // Half away from zero at `decimals` (0 or more); a number with fewer decimals is itself.
    Decimal rounded(int decimals) const
    {
        if (!isNumber() || scale_ <= decimals)
            return *this;
        std::int64_t u = 0;
        const int drop = scale_ - (decimals < 0 ? 0 : decimals);
        if (drop > 18 || !fitsInt64(u))
            return roundedWide(decimals);
        const std::int64_t power = kPowers64[drop], q = u / power, r = u % power < 0 ? -(u % power) : u % power;
        return Decimal(r >= power - r ? (u < 0 ? q - 1 : q + 1) : q, scale_ - drop);
    }
    // The double nearest to the number; NaN for what is not one.
    double toDouble() const;

    Decimal operator-() const;
    // Field values and their sums add in 64 bits, inline; anything larger in 128.
    friend Decimal operator+(const Decimal &a, const Decimal &b)
    {
        std::int64_t x = 0, y = 0, sum = 0;
        if (a.isNumber() && b.isNumber() && a.fitsInt64(x) && b.fitsInt64(y)) {
            const int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
            if (scale - a.scale_ <= 18 && scale - b.scale_ <= 18 &&
                !__builtin_mul_overflow(x, kPowers64[scale - a.scale_], &x) &&
                !__builtin_mul_overflow(y, kPowers64[scale - b.scale_], &y) && !__builtin_add_overflow(x, y, &sum))
                return Decimal(sum, scale);
        }
        return addWide(a, b);
    }
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    // The same number, whatever the scales; what is not a number equals nothing.
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend bool operator<(const Decimal &a, const Decimal &b);

    static constexpr int kMaxScale = 30;

  private:
    // clang-format off
    static constexpr std::int64_t kPowers64[19] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000,
        1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000, 100000000000000000,
        1000000000000000000};
    // clang-format on
    bool fitsInt64(std::int64_t &out) const
    {
        out = static_cast<std::int64_t>(units_);
        return out == units_;
    }
    static Decimal addWide(const Decimal &a, const Decimal &b);
    Decimal roundedWide(int decimals) const;

    Units units_ = 0;
    int scale_ = 0; // -1: not a number
};

class Quotient {
  public:
    Quotient() = default;
    // a / 1
    Quotient(const Decimal &a) : numerator_(a) {}
    Quotient(const Decimal &a, const Decimal &b) : numerator_(a), denominator_(b) {}

    const Decimal &numerator() const { return numerator_; }
    const Decimal &denominator() const { return denominator_; }
    bool isZero() const { return numerator_.sign() == 0 || denominator_.sign() == 0; }
    int sign() const { return numerator_.sign() * denominator_.sign(); }
    // The exact quotient rounded half away from zero at `decimals`; 0 when the divisor is 0.
    Decimal rounded(int decimals) const;

  private:
    Decimal numerator_;
    Decimal denominator_{1, 0};
};

} // namespace text
