/*
 * Checks conversion between UTF-16 and two single-byte code pages, Windows-1252 and DOS 850, and
 * the CP1252 uppercase fold. For CP1252 every one of the 256 bytes must round-trip. A character
 * with no byte reports -1 from the one-character call and becomes a replacement character in whole
 * strings. CP850 is checked only in the Unicode-to-bytes direction.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    // All 256 values, NUL included, go in, and fromCp1252 must give exactly one UTF-16 unit per
    // byte.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string unicode = text::fromCp1252(all);
    ASSERT_EQ(unicode.size(), 256u);
    EXPECT_EQ(text::toCp1252(unicode), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text::unicodeToCp1252(text::cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
}

TEST(Cp1252, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the C1 control of the same value, which is what
    // lets every byte round-trip.
    const Case cases[] = {
        {'A', u'A'},    {0x80, u'€'},   {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x9D, 0x009D}, {0x8A, u'Š'},   {0x96, u'–'},   {0x9F, u'Ÿ'},
        {0xA0, 0x00A0}, {0xC7, u'Ç'},   {0xE3, u'ã'},   {0xFF, u'ÿ'},   {0x00, 0x0000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text::cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(text::unicodeToCp1252(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePage)
{
    // C1 controls that stand for a CP1252 character of their own have no byte.
    EXPECT_EQ(text::unicodeToCp1252(0x0080), -1);
    EXPECT_EQ(text::unicodeToCp1252(0x009F), -1);
    EXPECT_EQ(text::unicodeToCp1252(u'Ł'), -1);
    EXPECT_EQ(text::unicodeToCp1252(u'中'), -1);
    // The default replacement is '?'. The second argument picks another one.
    EXPECT_EQ(text::toCp1252(u"aŁb"), "a?b");
    EXPECT_EQ(text::toCp1252(u"aŁb", ' '), "a b");
}

TEST(Cp850, ReportTextBytes)
{
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    // A character with no CP850 byte turns into '?', U+0081 included, even though CP1252 has a
    // byte for it.
    const Case cases[] = {
        {u"PRECO 1,50", "PRECO 1,50"},
        {u"ÂNGULO", "\xB6NGULO"},
        {u"çÇãÃõÕáéíóú", "\x87\x80\xC6\xC7\xE4\xE5\xA0\x82\xA1\xA2\xA3"},
        {u"êÊôÔàÀü", "\x88\xD2\x93\xE2\x85\xB7\x81"},
        {u"º ª £ ß µ", "\xA7 \xA6 \x9C \xE1 \xE6"},
        {u"€ “x” – Š", "? ?x? ? ?"}, // CP1252 specials without a CP850 byte
        {u"a\u0081b", "a?b"},
        {std::u16string(1, u'\0') + u"x", std::string(1, '\0') + "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::toCp850(c.text), c.bytes);
}

TEST(UpperCp1252, FoldsAsciiAndAccentedLetters)
{
    struct Case {
        unsigned char in, out;
    };
    // Letters in 0xE0–0xFE drop by 0x20, apart from 0xF7. The fold also maps 0xFF to 0x9F and
    // three bytes of the 0x80–0x9F block to bytes 0x10 lower. Uppercase bytes and bytes with no
    // case come back unchanged.
    const Case cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'0', '0'},   {'{', '{'},   {0xE7, 0xC7}, // ç
        {0xE3, 0xC3}, {0xF5, 0xD5}, {0xE9, 0xC9}, {0xFA, 0xDA}, {0xE0, 0xC0}, {0xFE, 0xDE},
        {0xF7, 0xF7}, // ÷ has no case
        {0xDF, 0xDF}, // ß stays
        {0xB5, 0xB5}, // µ stays
        {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0xC7, 0xC7}, {0x80, 0x80},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::upperCp1252(c.in), c.out) << int(c.in);
}

} // namespace
