#include "platform/text/values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string narrow(const std::u16string &s) { return std::string(s.begin(), s.end()); }

TEST(TextComparison, ExactAndBeginsWith)
{
    struct Case {
        std::u16string left, right;
        bool exact, begins;
    };
    const Case cases[] = {
        {u"ABC", u"ABC", true, true},    {u"ABCD", u"ABC", false, true},
        {u"ABC", u"ABCD", false, false}, {u"ABC", u"", false, true}, // an empty right text matches anything
        {u"", u"", true, true},          {u"", u"A", false, false},
        {u"ABC ", u"ABC", false, true}, // trailing blanks count for the exact rule
        {u"abc", u"ABC", false, false}, // case counts
        {u"Ação", u"Aç", false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text::exactEquals(c.left, c.right), c.exact) << narrow(c.left) << "|" << narrow(c.right);
        EXPECT_EQ(text::beginsWith(c.left, c.right), c.begins) << narrow(c.left) << "|" << narrow(c.right);
    }
    EXPECT_TRUE(text::beginsWith(std::string_view("2.0.0-23052011"), std::string_view("2.0.0")));
    EXPECT_FALSE(text::exactEquals(std::string_view("E "), std::string_view("E")));
}

TEST(Padding, LeftRightCentre)
{
    struct Case {
        std::u16string text;
        int width;
        std::u16string left, right, centre;
    };
    const Case cases[] = {
        {u"123", 10, u"       123", u"123       ", u"   123    "},
        {u"ab", 5, u"   ab", u"ab   ", u" ab  "},
        {u"abcd", 6, u"  abcd", u"abcd  ", u" abcd "},
        {u"abcdef", 3, u"abc", u"abc", u"abc"}, // a longer text keeps its first characters
        {u"", 3, u"   ", u"   ", u"   "},
        {u"x", 0, u"", u"", u""},
        {u"x", -2, u"", u"", u""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text::padLeft(c.text, c.width), c.left) << narrow(c.text) << c.width;
        EXPECT_EQ(text::padRight(c.text, c.width), c.right) << narrow(c.text) << c.width;
        EXPECT_EQ(text::padCenter(c.text, c.width), c.centre) << narrow(c.text) << c.width;
    }
    EXPECT_EQ(text::padLeft(u"42", 6, u'0'), u"000042");
    EXPECT_EQ(text::padCenter(u"x", 4, u'-'), u"-x--");
}

TEST(Trim, BlanksOnly)
{
    EXPECT_EQ(text::rtrim(u"  a b  "), u"  a b");
    EXPECT_EQ(text::ltrim(u"  a b  "), u"a b  ");
    EXPECT_EQ(text::alltrim(u"  a b  "), u"a b");
    EXPECT_EQ(text::alltrim(u"    "), u"");
    EXPECT_EQ(text::alltrim(u"\ta\t"), u"\ta\t");
}

TEST(Upper, LettersOfTheCodePage)
{
    EXPECT_EQ(text::upper(u"ação preço ângulo žš ÿ ß 1-x"), u"AÇÃO PREÇO ÂNGULO ŽŠ Ÿ ß 1-X");
    EXPECT_EQ(text::upper(u"ł"), u"ł"); // outside CP1252: unchanged
}

TEST(Val, LeadingNumberWithAPoint)
{
    struct Case {
        std::u16string text;
        double expected;
    };
    const Case cases[] = {
        {u"1.2", 1.2}, {u"  16", 16},   {u"3cm", 3},       {u"", 0},
        {u"abc", 0},   {u"1,5", 1},     {u"-0.75", -0.75}, {u"+4", 4},
        {u".5", 0.5},  {u"7.", 7},      {u"1.2.3", 1.2},   {u"- 5", 0},
        {u"-", 0},     {u"000042", 42}, {u"-0", 0},        {u"12345678901234.5678", 12345678901234.5678},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(text::val(c.text), c.expected) << narrow(c.text);
    EXPECT_FALSE(std::signbit(text::val(u"-0")));
    EXPECT_DOUBLE_EQ(text::val(std::string_view(" 2.5x")), 2.5);
}

TEST(Str, RightAlignedRoundedAsterisksOnOverflow)
{
    struct Case {
        double value;
        int width, decimals;
        std::u16string expected;
    };
    const Case cases[] = {
        {300, 10, 0, u"       300"}, {1.005, 8, 2, u"    1.01"},
        {-2.675, 8, 2, u"   -2.68"}, {0.5, 3, 0, u"  1"},
        {-0.5, 3, 0, u" -1"},        {-0.001, 6, 2, u"  0.00"}, // no negative zero
        {12345, 4, 0, u"****"},      {-123, 3, 0, u"***"},
        {-12, 3, 0, u"-12"},         {99.995, 5, 2, u"*****"}, // rounds up past the width
        {0, 5, 3, u"0.000"},         {1234567.891, 14, 3, u"   1234567.891"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::str(c.value, c.width, c.decimals), c.expected)
            << c.value << " " << c.width << "," << c.decimals;
    EXPECT_EQ(text::str(42), u"        42");
}

TEST(StrZero, ZerosInPlaceOfBlanks)
{
    struct Case {
        double value;
        int width, decimals;
        std::u16string expected;
    };
    const Case cases[] = {
        {42, 6, 0, u"000042"}, {0, 6, 0, u"000000"},   {999999, 6, 0, u"999999"}, {1000000, 6, 0, u"******"},
        {-12, 5, 0, u"-0012"}, {1.5, 6, 2, u"001.50"}, {41 + 1, 4, 0, u"0042"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::strZero(c.value, c.width, c.decimals), c.expected) << c.value;
}

} // namespace
