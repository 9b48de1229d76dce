#include "platform/text/picture.h"

#include "platform/text/number.h"
#include "platform/text/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

std::string narrow(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '~');
    return out;
}

struct NumberCase {
    std::u16string picture;
    double value;
    std::u16string expected;
};

const std::vector<NumberCase> &numberCases()
{
    static const std::vector<NumberCase> cases = {
        // The worked examples of the settings masks.
        {u"@E   999,999,999", 1234567, u"    1.234.567"},
        {u"@E 999,999.99", 1234.5, u"  1.234,50"},
        {u"@E 9999,999.99", 1234567.89, u"1234.567,89"}, // the template is taken literally
        // Fixed masks of the screens and reports.
        {u"@E 999.99 %", 233.33, u"233,33 %"},
        {u"@E 999,999.99 %", 233.33, u"    233,33 %"},
        {u"@E 9,999.99 %", 12.5, u"   12,50 %"},
        {u"@E 99,999", 5, u"     5"},
        {u"@E 99,999,999", 12345678, u"12.345.678"},
        {u"@E 999,999,999.99", 0, u"          0,00"},
        {u"@E 9.99", 1.2, u"1,20"},
        {u"@E 9", 0, u"0"},
        {u"@E 999.999", 1.2, u"  1,200"},
        {u"@K 99999", 12, u"   12"},
        // Without E the separators show as written.
        {u"9,999,999 bytes", 1234567, u"1,234,567 bytes"},
        {u"9,999,999 bytes", 12345, u"   12,345 bytes"},
        {u"9999999999", 42, u"        42"},
        {u"9999999999", -42, u"       -42"},
        {u"999", 5.6, u"  6"},
        {u"999.99", 0.5, u"  0.50"},
        // Below 1 the "0" before the separator stays; a template without integer positions drops it.
        {u"@E 999.99", 0.05, u"  0,05"},
        {u"@E .99", 0.5, u",50"},
        {u"@E .99", 1.5, u"***"},
        // Per decimals: a negative, an overflow and a half-way case.
        {u"@E 999,999", -1234, u" -1.234"},
        {u"@E 999,999", -999999, u"*******"},
        {u"@E 999,999", 1234567, u"*******"},
        {u"@E 999,999", 2.5, u"      3"},
        {u"@E 999,999", -2.5, u"     -3"},
        {u"@E 999,999", 0.4, u"      0"},
        {u"@E 9,999.9", -12.25, u"  -12,3"},
        {u"@E 9,999.9", -1234.5, u"*******"},
        {u"@E 9,999.9", 10000, u"*******"},
        {u"@E 9,999.9", 0.05, u"    0,1"},
        {u"@E 9,999.9", -0.04, u"    0,0"}, // rounds to zero: no sign
        {u"@E 999.99 %", -5.5, u" -5,50 %"},
        {u"@E 999.99 %", -100, u"********"},
        {u"@E 999.99 %", 1000, u"********"},
        {u"@E 999.99 %", 999.995, u"********"}, // rounds up past the width
        {u"@E 999.99 %", 1.005, u"  1,01 %"},
        {u"@E 999.99 %", 2.675, u"  2,68 %"},
        {u"@E 999.99 %", -0.005, u" -0,01 %"},
        {u"@E 999.999", -1.2345, u" -1,235"},
        {u"@E 999.999", 1000, u"*******"},
        {u"@E 999.999", 0.0005, u"  0,001"},
        {u"@E 9,999.9999", -0.00005, u"   -0,0001"},
        {u"@E 9,999.9999", 1.23455, u"    1,2346"},
        {u"@E 9,999.9999", 10000, u"**********"},
        {u"@E 9,999.9999", -1234.5, u"**********"},
        // The sign takes a blank of the template, never a literal.
        {u"@E   999,999,999", -123456789, u" -123.456.789"},
        {u"R$999", -5, u"R$ -5"},
        {u"R$999", -500, u"*****"},
    };
    return cases;
}

TEST(PictureNumber, Examples)
{
    for (const auto &c : numberCases())
        EXPECT_EQ(narrow(text::formatNumber(c.value, c.picture)), narrow(c.expected))
            << narrow(c.picture) << " with " << c.value;
}

// A picture read once shows every value of a column as formatNumber does, whatever came before it
// (an overflow, a negative, a value of another width), in either order.
TEST(PictureNumber, OnePictureForManyValues)
{
    std::map<std::u16string, std::vector<const NumberCase *>> byPicture;
    for (const auto &c : numberCases())
        byPicture[c.picture].push_back(&c);
    for (auto &[picture, cases] : byPicture) {
        const text::NumberPicture compiled(picture);
        for (int pass = 0; pass < 2; ++pass) {
            for (const NumberCase *c : cases)
                EXPECT_EQ(narrow(compiled.format(c->value)), narrow(c->expected))
                    << narrow(picture) << " with " << c->value;
            std::reverse(cases.begin(), cases.end());
        }
    }
    EXPECT_EQ(narrow(text::NumberPicture().format(-2.5)), "-2.5"); // no template: the value as it reads
}

// Every mask the decimal places produce, with 1234.5678: each yields output of its width.
TEST(PictureNumber, SettingsMasksKeepTheirWidth)
{
    struct Case {
        std::u16string picture;
        int width;
        std::u16string digits;
    };
    const Case cases[] = {
        {u"@E 999,999,999", 11, u"1.235"},        {u"@E 9,999,999.9", 11, u"1.234,6"},
        {u"@E 9999,999.99", 11, u"1.234,57"},     {u"@E 999,999.999", 11, u"1.234,568"},
        {u"@E   999,999,999", 13, u"1.235"},      {u"@E 999,999,999.9", 13, u"1.234,6"},
        {u"@E 99,999,999.99", 13, u"1.234,57"},   {u"@E 9,999,999.999", 13, u"1.234,568"},
        {u"@E    999,999,999", 14, u"1.235"},     {u"@E  999,999,999.9", 14, u"1.234,6"},
        {u"@E 999,999,999.99", 14, u"1.234,57"},  {u"@E 99,999,999.999", 14, u"1.234,568"},
        {u"@E   9,999,999,999", 15, u"1.235"},    {u"@E 9,999,999,999.9", 15, u"1.234,6"},
        {u"@E  999,999,999.99", 15, u"1.234,57"}, {u"@E 999,999,999.999", 15, u"1.234,568"},
        {u"@E 99,999.99", 9, u"1.234,57"},        {u"@E 9,999.999", 9, u"1.234,568"},
        {u"@E 9999.9999", 9, u"1234,5678"},       {u"@E 999,999.99", 10, u"1.234,57"},
        {u"@E 99,999.999", 10, u"1.234,568"},     {u"@E 9,999.9999", 10, u"1.234,5678"},
        {u"@E 9999,999.99", 11, u"1.234,57"},     {u"@E 999,999.999", 11, u"1.234,568"},
        {u"@E 99,999.9999", 11, u"1.234,5678"},   {u"@E 9,999,999.99", 12, u"1.234,57"},
        {u"@E 9999,999.999", 12, u"1.234,568"},   {u"@E 999,999.9999", 12, u"1.234,5678"},
        {u"@E 99,999,999.99", 13, u"1.234,57"},   {u"@E 9,999,999.999", 13, u"1.234,568"},
        {u"@E 9999,999.9999", 13, u"1.234,5678"}, {u"@E 999,999,999.99", 14, u"1.234,57"},
        {u"@E 99,999,999.999", 14, u"1.234,568"}, {u"@E 9,999,999.9999", 14, u"1.234,5678"},
    };
    for (const auto &c : cases) {
        std::u16string shown = text::formatNumber(1234.5678, c.picture);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(c.width)) << narrow(c.picture);
        EXPECT_EQ(narrow(shown), narrow(text::padLeft(c.digits, c.width))) << narrow(c.picture);
    }
}

TEST(PictureText, DisplayUnderATemplate)
{
    struct Case {
        std::u16string value, picture, expected;
    };
    const Case cases[] = {
        {u"000042", u"999999", u"000042"},
        {u"12.345-678", u"99.999-999", u"12.345-678"},
        {u"12345678", u"99.999-999", u"12.456-8  "}, // positions map one to one
        {u"s", u"@!", u"S"},
        {u"ação preço", u"@!", u"AÇÃO PREÇO"},
        {u"abc", u"!XX", u"Abc"},
        {u"abc", u"@! XXXX", u"ABC "},
        {u"Livre", u"", u"Livre"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(narrow(text::formatText(c.value, c.picture)), narrow(c.expected)) << narrow(c.picture);
    EXPECT_EQ(text::textEditText(u"ab", u"", 5), u"ab   ");
    EXPECT_EQ(text::textEditText(u"1", u"99.999-999", 10), u"1 .   -   ");
    EXPECT_EQ(text::formatDate(text::Date::fromYmd(2026, 12, 14)), u"14/12/2026");
    EXPECT_EQ(text::formatDate(text::Date()), u"  /  /    ");
}

TEST(PictureParse, FunctionsAndTemplate)
{
    auto p = text::Picture::parse(u"@e   999,999");
    EXPECT_EQ(p.functions, u"E");
    EXPECT_EQ(p.templ, u"  999,999");
    EXPECT_TRUE(p.has(u'E'));
    EXPECT_FALSE(p.has(u'K'));
    p = text::Picture::parse(u"@K!");
    EXPECT_EQ(p.functions, u"K!");
    EXPECT_EQ(p.templ, u"");
    p = text::Picture::parse(u"99.999-999");
    EXPECT_EQ(p.functions, u"");
    EXPECT_EQ(p.templ, u"99.999-999");
}

TEST(EditMask, TextTemplateWithLiterals)
{
    const text::EditMask m = text::textEditMask(u"99.999-999", 10);
    EXPECT_EQ(m.kind, text::EditMask::Kind::Text);
    ASSERT_EQ(m.width(), 10);
    EXPECT_FALSE(m.clearOnFirstKey);
    EXPECT_EQ(m.positions[2].literal, u'.');
    EXPECT_EQ(m.positions[6].literal, u'-');
    EXPECT_EQ(m.firstEditable(), 0);
    EXPECT_EQ(m.nextEditable(1), 3);
    EXPECT_EQ(m.nextEditable(5), 7);
    EXPECT_EQ(m.nextEditable(9), -1);
    EXPECT_EQ(m.previousEditable(3), 1);
    EXPECT_EQ(m.previousEditable(0), -1);
    EXPECT_EQ(m.input(0, u'5'), u'5');
    EXPECT_EQ(m.input(0, u'a'), 0);
    EXPECT_EQ(m.input(2, u'5'), 0); // a literal position takes nothing
    EXPECT_EQ(m.input(10, u'5'), 0);
}

TEST(EditMask, WhatEachSlotAccepts)
{
    struct Case {
        std::u16string picture;
        int capacity;
        int slot;
        char16_t typed, stored;
    };
    const Case cases[] = {
        {u"@!", 1, 0, u's', u'S'},    {u"@!", 1, 0, u'ç', u'Ç'},    {u"@!", 1, 0, u'Ł', 0},
        {u"@!", 1, 0, u'\t', 0},      {u"@!", 1, 0, 0x0081, 0},     {u"", 6, 5, u'x', u'x'},
        {u"", 6, 6, u'x', 0},         {u"", 6, 0, u'€', u'€'},      {u"AN#X!", 5, 0, u'é', u'é'},
        {u"AN#X!", 5, 0, u'1', 0},    {u"AN#X!", 5, 1, u'1', u'1'}, {u"AN#X!", 5, 1, u'-', 0},
        {u"AN#X!", 5, 2, u'-', u'-'}, {u"AN#X!", 5, 2, u' ', u' '}, {u"AN#X!", 5, 2, u'a', 0},
        {u"AN#X!", 5, 3, u'%', u'%'}, {u"AN#X!", 5, 4, u'q', u'Q'}, {u"999999", 6, 3, u'7', u'7'},
        {u"999999", 6, 3, u' ', 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(text::textEditMask(c.picture, c.capacity).input(c.slot, c.typed)), int(c.stored))
            << narrow(c.picture) << " slot " << c.slot << " char " << int(c.typed);
    EXPECT_EQ(text::textEditMask(u"", 6).width(), 6);
    EXPECT_EQ(text::textEditMask(u"@!", 1).width(), 1);
    EXPECT_EQ(text::textEditMask(u"999999", 10).width(), 6); // a template sets the width
    EXPECT_TRUE(text::textEditMask(u"@K 99999", 5).clearOnFirstKey);
}

TEST(EditMask, NumberSlots)
{
    const text::EditMask m = text::numberEditMask(u"@E 9,999.99 %");
    EXPECT_EQ(m.kind, text::EditMask::Kind::Number);
    ASSERT_EQ(m.width(), 10);
    EXPECT_TRUE(m.clearOnFirstKey);
    EXPECT_EQ(m.decimalSlot, 5);
    EXPECT_EQ(m.decimalSeparator, u',');
    const std::u16string shown = u"X.XXX,XX %";
    for (int i = 0; i < m.width(); ++i)
        EXPECT_EQ(m.editable(i), shown[static_cast<std::size_t>(i)] == u'X') << i;
    EXPECT_EQ(m.positions[1].literal, u'.');
    EXPECT_EQ(m.positions[5].literal, u',');
    EXPECT_EQ(m.positions[9].literal, u'%');
    EXPECT_EQ(m.input(0, u'-'), u'-'); // the integer part takes the sign
    EXPECT_EQ(m.input(6, u'-'), 0);
    EXPECT_EQ(m.input(6, u'4'), u'4');

    const text::EditMask plain = text::numberEditMask(u"999999");
    EXPECT_EQ(plain.decimalSlot, -1);
    EXPECT_EQ(plain.decimalSeparator, u'.');
    EXPECT_EQ(text::numberEditMask(u"9,999,999.99").decimalSlot, 9);
}

TEST(EditMask, NumbersReadBackFromTheEditText)
{
    struct Case {
        std::u16string text, picture;
        double expected;
    };
    const Case cases[] = {
        {u"  1.234,50", u"@E 999,999.99", 1234.5},
        {u"1234.567,89", u"@E 9999,999.99", 1234567.89},
        {u" -5,50 %", u"@E 999.99 %", -5.5},
        {u" -1.234", u"@E 999,999", -1234}, // the sign in a separator's position
        {u"1.2  ,  ", u"@E 9,999.99", 12},  // typed from the left after the field was cleared
        {u"   12,3 ", u"@E 9,999.99", 12.3},
        {u"          ", u"@E 9,999.99", 0},
        {u"", u"@E 9,999.99", 0},
        {u"1,234,567 bytes", u"9,999,999 bytes", 1234567},
        {u"  0.50", u"999.99", 0.5},
        {u" -0,00", u"@E 999.99", 0},
    };
    for (const auto &c : cases) {
        auto v = text::numberFromEditText(c.text, c.picture);
        ASSERT_TRUE(v.has_value()) << narrow(c.text);
        EXPECT_DOUBLE_EQ(*v, c.expected) << narrow(c.text) << " under " << narrow(c.picture);
    }
    EXPECT_FALSE(text::numberFromEditText(u"********", u"@E 999.99 %").has_value());
}

TEST(EditMask, DisplayAndReadBackAgree)
{
    const std::u16string pictures[] = {u"@E 999,999",    u"@E 9,999.9",       u"@E 999.99 %", u"@E 999.999",
                                       u"@E 9,999.9999", u"@E   999,999,999", u"9999999999"};
    const double values[] = {0, 1, -1, 0.5, -0.5, 12.345678, -99.99, 999.4, 2.675, 1.005};
    for (const auto &p : pictures)
        for (double v : values) {
            std::u16string shown = text::formatNumber(v, p);
            auto back = text::numberFromEditText(shown, p);
            if (shown.find(u'*') != std::u16string::npos) {
                EXPECT_FALSE(back.has_value());
                continue;
            }
            ASSERT_TRUE(back.has_value()) << narrow(shown);
            auto m = text::numberEditMask(p);
            int decimals = 0;
            for (int i = m.decimalSlot + 1; m.decimalSlot >= 0 && i < m.width(); ++i)
                decimals += m.editable(i);
            EXPECT_DOUBLE_EQ(*back, text::roundDecimal(v, decimals)) << narrow(p) << " " << v;
        }
}

TEST(EditMask, Dates)
{
    const text::EditMask m = text::dateEditMask();
    EXPECT_EQ(m.kind, text::EditMask::Kind::Date);
    ASSERT_EQ(m.width(), 10);
    EXPECT_EQ(m.positions[2].literal, u'/');
    EXPECT_EQ(m.positions[5].literal, u'/');
    EXPECT_EQ(m.nextEditable(1), 3);
    EXPECT_EQ(m.input(0, u'x'), 0);
    EXPECT_EQ(text::dateFromEditText(u"14/12/26  ")->key(), "20261214");
    EXPECT_TRUE(text::dateFromEditText(u"  /  /    ")->isEmpty());
    EXPECT_FALSE(text::dateFromEditText(u"31/02/2026").has_value());
}

} // namespace
