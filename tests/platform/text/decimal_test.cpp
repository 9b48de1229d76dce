// Exact decimals: the ties that binary doubles lose, as one table; the number a double stands for;
// rounding, quotients and the way back to a double against the exact model on random cases; what
// does not fit; and pictures that show an exact number.
#include "platform/text/decimal.h"
#include "platform/text/picture.h"

#include "tests/support/exact_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace text {

// Defined in namespace text so that googletest finds it by argument-dependent lookup and prints a
// failing Decimal as exact text. A value that is not a number prints as NaN.
void PrintTo(const Decimal &d, std::ostream *os)
{
    if (!d.isNumber())
        *os << "NaN";
    else
        *os << exact_model::text(d.units(), d.scale());
}

} // namespace text

namespace {

using text::Decimal;
using text::Quotient;
namespace model = exact_model;

Decimal of(double value) { return Decimal::of(value); }

TEST(Decimal, TiesThatBinaryDoublesLoseRoundAwayFromZero)
{
    // Each result must equal the Decimal of its expected double. As doubles, 0.03 + 0.005 is
    // 0.034999…, which rounds down to 0.03. As Decimals it is exactly 0.035, and a half rounds
    // away from zero to 0.04. The cost case: 2.3333 × 15 = 34.9995, minus 15 = 19.9995, divided by
    // 10 = 1.99995, which rounds to 2.0000.
    const model::TieCase<Decimal> cases[] = {
        {"a sum of a sum: 0.03 + 0.005", [] { return (of(0.03) + of(0.005)).rounded(2); }, 0.04},
        {"68.02 + 79.005", [] { return (of(68.02) + of(79.005)).rounded(2); }, 147.03},
        {"a negative sum", [] { return (of(-0.03) + of(-0.005)).rounded(2); }, -0.04},
        {"a difference", [] { return (of(0.045) - of(0.01)).rounded(2); }, 0.04},
        {"seven small values",
         [] {
             Decimal sum;
             for (int i = 0; i < 7; ++i)
                 sum += of(0.0005);
             return sum.rounded(3);
         },
         0.004},
        {"a hundred cents and a half",
         [] {
             Decimal sum;
             for (int i = 0; i < 100; ++i)
                 sum += of(0.01);
             return (sum + of(0.005)).rounded(2);
         },
         1.01},
        {"quantity x unit value", [] { return (of(1.5) * of(0.0333)).rounded(4); }, 0.05},
        {"a negative product", [] { return (of(-2.5) * of(0.0021)).rounded(4); }, -0.0053},
        {"a cost of four decimals: (2.3333 x 15 - 3 x 5) / 10",
         [] { return Quotient(of(2.3333) * of(15) - of(3) * of(5), of(10)).rounded(4); }, 2.0},
        {"an eighth", [] { return Quotient(of(1), of(8)).rounded(2); }, 0.13},
        {"a negative eighth", [] { return Quotient(of(-1), of(8)).rounded(2); }, -0.13},
        {"a negative divisor", [] { return Quotient(of(7), of(-16)).rounded(3); }, -0.438},
        {"a division by zero yields 0", [] { return Quotient(of(5), of(0)).rounded(2); }, 0},
        {"fewer decimals than asked stay as they are", [] { return of(1.5).rounded(4); }, 1.5},
        {"a stored half", [] { return of(1.005).rounded(2); }, 1.01},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result(), of(c.expected)) << c.what;
}

TEST(Decimal, ADoubleStandsForTheShortestDecimalThatReadsBackAsIt)
{
    // of takes the shortest decimal text that reads back as the same double. Decimal(1, 1) is 1
    // unit at scale 1, that is 0.1.
    EXPECT_EQ(of(0.1), Decimal(1, 1));
    EXPECT_EQ(of(-2.675), Decimal(-2675, 3));
    EXPECT_EQ(of(0.3), Decimal(3, 1)); // 0.3 x 10 is not 3 in binary
    // Negative zero becomes plain zero, equal to a default-built Decimal.
    EXPECT_EQ(of(-0.0), Decimal());
    // The expected value is 10^20, built as 10^5 × 10^15.
    EXPECT_EQ(of(1e20), Decimal(100000, 0) * Decimal(1000000000000000, 0));
    // The binary sum of 0.03 and 0.005 is another number, which its own shortest text tells.
    EXPECT_EQ(of(0.03 + 0.005), Decimal(34999999999999996, 18));
    EXPECT_FALSE(of(std::nan("")).isNumber());
    EXPECT_FALSE(of(INFINITY).isNumber());
    EXPECT_EQ(of(1e-40), Decimal()); // beyond the decimals a number keeps

    // A fixed seed makes the 100,000 random cases the same on every run. Each double built from
    // units and scale must give the same Decimal as ofUnits does.
    std::mt19937_64 rng(20261201);
    int differences = 0;
    for (int i = 0; i < 100000; ++i) {
        const int scale = int(rng() % 9);
        const model::Int units = model::draw(rng, 15, true);
        const Decimal d = of(model::toDouble(units, scale));
        if (!(d == Decimal::ofUnits(units, scale)))
            ++differences;
    }
    EXPECT_EQ(differences, 0);
}

TEST(Decimal, RoundingAndQuotientsAgreeWithTheExactModel)
{
    std::mt19937_64 rng(20261202);
    int differences = 0, ties = 0;
    for (int i = 0; i < 100000; ++i) {
        const int scale = int(rng() % 9), decimals = int(rng() % 5);
        const model::Int units = model::draw(rng, 18, true);
        Decimal::Units got = 0;
        // A tie is a case whose dropped digits are exactly one half. Counting ties lets the end of
        // the test require that enough halves were met.
        ties += scale > decimals && model::isTie(units, model::pow10(scale - decimals));
        // When the scale is already at or below the decimals asked for, rounding only adds zeros:
        // units × 10^(decimals − scale).
        const model::Int expected = scale <= decimals ? units * model::pow10(decimals - scale)
                                                      : model::roundedDivision(units, model::pow10(scale - decimals));
        // When unitsAt returns false, the rounded value cannot be given at that scale, and that
        // counts as a difference too.
        if (!Decimal::ofUnits(units, scale).rounded(decimals).unitsAt(decimals, got) || got != expected)
            ++differences;
    }
    for (int i = 0; i < 100000; ++i) {
        // Short divisors meet halves often.
        const int as = int(rng() % 8), bs = int(rng() % 5), decimals = int(rng() % 5);
        // Every other case draws a divisor with the smaller digit argument, which makes exact
        // halves common.
        const model::Int a = model::draw(rng, 15, true), b = model::draw(rng, i % 2 ? 3 : 12, true);
        // a / b at `decimals` = a x 10^(bs - as + decimals) / b, carried to whole counts.
        const int shift = bs - as + decimals;
        // Example: a = 3 at scale 1 (0.3), b = 4 at scale 0, 2 decimals. shift = 0 − 1 + 2 = 1, so
        // n = 30 and d = 4. 30/4 = 7.5 is a tie and rounds to 8 units, that is 0.08 = 0.075
        // rounded.
        const model::Int n = shift >= 0 ? a * model::pow10(shift) : a, d = shift >= 0 ? b : b * model::pow10(-shift);
        ties += model::isTie(n, d);
        Decimal::Units got = 0;
        if (!Quotient(Decimal::ofUnits(a, as), Decimal::ofUnits(b, bs)).rounded(decimals).unitsAt(decimals, got) ||
            got != model::roundedDivision(n, d))
            ++differences;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(ties, 1000) << "the random cases must meet halves";
}

TEST(Decimal, SumsAndProductsAreExactAndTheirDoubleIsTheNearest)
{
    std::mt19937_64 rng(20261203);
    int differences = 0;
    for (int i = 0; i < 100000; ++i) {
        const int as = int(rng() % 5), bs = int(rng() % 5);
        const model::Int a = model::draw(rng, 14, true), b = model::draw(rng, 14, true);
        const Decimal x = Decimal::ofUnits(a, as), y = Decimal::ofUnits(b, bs);
        const int scale = std::max(as, bs);
        // Sums and differences are compared at the larger of the two scales, and products at the
        // sum of the two scales.
        const model::Int sum = a * model::pow10(scale - as) + b * model::pow10(scale - bs);
        Decimal::Units got = 0;
        if (!(x + y).unitsAt(scale, got) || got != sum)
            ++differences;
        if (!(x - y).unitsAt(scale, got) || got != a * model::pow10(scale - as) - b * model::pow10(scale - bs))
            ++differences;
        if (!(x * y).unitsAt(as + bs, got) || got != a * b)
            ++differences;
        // Products of 28 digits go back through their text.
        if ((x * y).toDouble() != model::toDouble(a * b, as + bs) || (x + y).toDouble() != model::toDouble(sum, scale))
            ++differences;
    }
    EXPECT_EQ(differences, 0);
}

TEST(Decimal, WhatOneHundredAndTwentyEightBitsCannotHoldIsNotANumber)
{
    // big is 10^18. big² = 10^36 fits in 128 bits, which hold up to about 1.7 × 10^38, but big³ =
    // 10^54 does not.
    const Decimal big(1000000000000000000, 0);
    EXPECT_TRUE((big * big).isNumber());
    const Decimal tooBig = big * big * big;
    EXPECT_FALSE(tooBig.isNumber());
    EXPECT_FALSE((tooBig + Decimal(1, 0)).isNumber());
    EXPECT_FALSE(tooBig.rounded(2).isNumber());
    EXPECT_TRUE(std::isnan(tooBig.toDouble()));
    EXPECT_FALSE(tooBig == tooBig);
    // 10^36 divided by 10^-30 would be 10^66, past 128 bits, so the quotient is not a number
    // either.
    EXPECT_FALSE(Quotient(big * big, Decimal(1, 30)).rounded(2).isNumber());
}

TEST(Decimal, APictureShowsAnExactNumberRoundedOnceFromIt)
{
    const text::NumberPicture total(u"@E 999,999,999.99");
    // The exact sum 147.025 is rounded only once, to 147,03. -0.005 rounds away from zero to
    // -0,01, while -0.004 shows as 0,00 with no sign.
    EXPECT_EQ(total.format(of(68.02) + of(79.005)), u"        147,03");
    EXPECT_EQ(total.format(of(-0.005)), u"         -0,01");
    EXPECT_EQ(total.format(of(-0.004)), u"          0,00");
    // 10^9 needs more integer digits than the picture has, so the whole width fills with '*', the
    // same as for a non-number.
    EXPECT_EQ(total.format(Decimal(1, 0) * Decimal(1000000000, 0)), u"**************");
    EXPECT_EQ(total.format(Decimal::notANumber()), u"**************");
    // 2/3 rounded to 6 decimals is 0.666667, which the picture shows as 0,67.
    EXPECT_EQ(text::NumberPicture(u"@E 999.99 %").format(Quotient(of(2), of(3)).rounded(6)), u"  0,67 %");
    // On numbers of few digits it shows what the double they stand for shows.
    std::mt19937_64 rng(20261204);
    const text::NumberPicture masks[] = {text::NumberPicture(u"@E 999,999,999.99"),
                                         text::NumberPicture(u"@E 99,999,999.999"), text::NumberPicture(u"999999.9999"),
                                         text::NumberPicture(u"@E 9,999,999,999")};
    int differences = 0;
    // For values with few digits, formatting the Decimal and formatting the double must give the
    // same text on all four pictures.
    for (int i = 0; i < 20000; ++i) {
        const double value = model::toDouble(model::draw(rng, 12, true), int(rng() % 7));
        for (const text::NumberPicture &mask : masks)
            differences += mask.format(of(value)) != mask.format(value);
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
