// Numbers read from their stored text: what reading the text as a double gives, and what a picture
// shows of them from their digits, the same as it shows that double.
#include "platform/text/decimal_text.h"
#include "platform/text/picture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The double of a stored text, as the tables read it: blanks around it, the text from its first digit
// or sign.
double doubleOf(std::string_view text)
{
    const size_t from = text.find_first_not_of(std::string_view(" \0", 2));
    const size_t to = text.find_last_not_of(std::string_view(" \0", 2));
    double v = 0;
    if (from != std::string_view::npos)
        std::from_chars(text.data() + from, text.data() + to + 1, v);
    return v;
}

std::string narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// Texts as numeric fields hold them, and the halves and nines where rounding turns.
std::vector<std::string> storedTexts()
{
    std::vector<std::string> texts = {
        "      0.00", "     -0.00", "   1234.50", "  -1234.50", "      0.125", "     -0.125", "      2.675",
        "     -2.675", "      0.005", "     -0.004", " 999999.995", "  99999.99", "       1.005", "        .5",
        "        5.", "99999999999.9999", std::string("\0\0\0 42.1", 8), "  -0.0001", "123456789012345",
    };
    // Random ones of every width and number of decimals a field has.
    std::mt19937 random(20251215);
    for (int i = 0; i < 3000; ++i) {
        const int digits = 1 + int(random() % 15);
        const int decimals = int(random() % std::min(digits, 7));
        std::string text;
        if (random() % 4 == 0)
            text += '-';
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals && decimals > 0)
                text += '.';
            // Mostly short numbers, with their leading zeros, as a field pads them.
            text += char('0' + (d < digits - 8 && random() % 2 ? 0 : random() % 10));
        }
        texts.push_back(std::string(random() % 4, ' ') + text);
    }
    return texts;
}

} // namespace

TEST(DecimalText, ReadsOnlyPlainFieldTexts)
{
    struct Case {
        std::string text;
        bool read;
        std::uint64_t units = 0;
        int decimals = 0;
        bool negative = false;
    };
    const Case cases[] = {
        {"   1234.50", true, 123450, 2, false},
        {"  -0.125", true, 125, 3, true},
        {"-0.00", true, 0, 2, true},
        {std::string("\0 7.\0", 5), true, 7, 0, false},
        {".5", true, 5, 1, false},
        {"123456789012345", true, 123456789012345, 0, false},
        {"1234567890123456", false},
        {"", false},
        {"        ", false},
        {"-", false},
        {".", false},
        {"--1", false},
        {"+5", false},
        {"1.2.3", false},
        {"1e5", false},
        {"12 3", false},
        {"********", false},
    };
    for (const Case &c : cases) {
        text::DecimalText number;
        ASSERT_EQ(text::DecimalText::read(c.text, number), c.read) << '"' << c.text << '"';
        if (!c.read)
            continue;
        EXPECT_EQ(number.units, c.units) << c.text;
        EXPECT_EQ(number.decimals, c.decimals) << c.text;
        EXPECT_EQ(number.negative, c.negative) << c.text;
    }
}

TEST(DecimalText, ValueIsTheDoubleTheTextReadsAs)
{
    for (const std::string &stored : storedTexts()) {
        text::DecimalText number;
        ASSERT_TRUE(text::DecimalText::read(stored, number)) << stored;
        const double expected = doubleOf(stored);
        EXPECT_EQ(number.value(), expected) << stored;
        EXPECT_EQ(std::signbit(number.value()), std::signbit(expected)) << stored;
    }
}

TEST(DecimalText, PicturesShowTheDigitsAsTheyShowTheDouble)
{
    const std::u16string pictures[] = {
        u"@E 999,999,999.99", u"@E 99,999,999.999", u"@E 9,999,999.9999", u"@E 999,999,999", u"@E 9,999.99",
        u"999999.9",          u"@E 99.99",          u"@E .99",            u"@E 9",           u"R$ 999,999.99",
        u"@E 999,999,999,999,999.99",
    };
    const std::vector<std::string> texts = storedTexts();
    size_t shownFromDigits = 0;
    for (const std::u16string &mask : pictures) {
        const text::NumberPicture picture(mask);
        for (const std::string &stored : texts) {
            text::DecimalText number;
            ASSERT_TRUE(text::DecimalText::read(stored, number));
            std::u16string fromDigits(picture.width(), u'?');
            if (!picture.formatInto(number, fromDigits.data()))
                continue; // past what the digits tell: the double shows it
            ++shownFromDigits;
            EXPECT_EQ(narrow(fromDigits), narrow(picture.format(number.value())))
                << narrow(mask) << " with \"" << stored << '"';
        }
    }
    // Most values are shown from their digits; none without a template.
    EXPECT_GT(shownFromDigits, texts.size() * std::size(pictures) / 2);
    const text::NumberPicture money(u"@E 999,999,999.99");
    text::DecimalText number;
    ASSERT_TRUE(text::DecimalText::read("  -1234.565", number));
    std::u16string shown(money.width(), u'?');
    ASSERT_TRUE(money.formatInto(number, shown.data()));
    EXPECT_EQ(narrow(shown), "     -1.234,57");
    EXPECT_FALSE(text::NumberPicture().formatInto(number, shown.data()));
}
