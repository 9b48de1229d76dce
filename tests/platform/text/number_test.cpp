#include "platform/text/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundDecimal, HalfAwayFromZeroAsDecimal)
{
    const RoundCase cases[] = {
        {1.005, 2, 1.01},       {2.675, 2, 2.68},
        {-1.005, 2, -1.01},     {-2.675, 2, -2.68},
        {1.004, 2, 1.0},        {0.5, 0, 1.0},
        {-0.5, 0, -1.0},        {1.4999, 0, 1.0},
        {9.995, 2, 10.0},       {99.9995, 3, 100.0},
        {0.0, 2, 0.0},          {123.4567, 4, 123.4567},
        {1.23456789, 3, 1.235}, {1e15 + 0.5, 0, 1e15 + 1},
        {0.125, 2, 0.13},       {8.325, 2, 8.33},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(text::roundDecimal(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

TEST(RoundDecimal, NegativeValueRoundingToZeroIsPlainZero)
{
    for (double v : {-0.004, -0.0049, -1e-300, -0.0})
        EXPECT_FALSE(std::signbit(text::roundDecimal(v, 2))) << v;
    EXPECT_FALSE(std::signbit(text::roundDecimal(-0.4, 0)));
    EXPECT_DOUBLE_EQ(text::roundDecimal(-0.005, 2), -0.01);
}

TEST(RoundDecimal, UnitsAnswerOnlyWhereTheProductTellsAndAgreeWithTheRounding)
{
    struct Case {
        double value;
        int decimals;
        bool told;
        std::uint64_t units;
    };
    const Case cases[] = {
        {1.234, 2, true, 123},        {-0.996, 2, true, 100}, {0.0, 2, true, 0},           {-0.004, 2, true, 0},
        {2.5, 0, false, 0},           {1.005, 2, false, 0},   {8.325, 2, false, 0},        {1e15, 2, false, 0},
        {123.4567, 4, true, 1234567}, {0.1, 16, false, 0},    {std::nan(""), 2, false, 0},
    };
    for (const Case &c : cases) {
        std::uint64_t units = 0;
        ASSERT_EQ(text::roundedUnits(c.value, c.decimals, units), c.told) << c.value << " at " << c.decimals;
        if (!c.told)
            continue;
        EXPECT_EQ(units, c.units) << c.value;
        EXPECT_DOUBLE_EQ(std::fabs(text::roundDecimal(c.value, c.decimals)), double(units) / std::pow(10.0, c.decimals))
            << c.value;
    }
}

TEST(SafeDivide, ZeroDivisorYieldsZero)
{
    EXPECT_EQ(text::safeDivide(10, 0), 0.0);
    EXPECT_EQ(text::safeDivide(-3, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(text::safeDivide(10, 4), 2.5);
}

} // namespace
