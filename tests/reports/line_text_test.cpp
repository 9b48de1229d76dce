/*
 * Checks the helpers that add text to the end of a report line: raw bytes, runs of blanks, numbers
 * shaped by a picture (from a double or from stored decimal digits), and dates from stored
 * eight-digit keys.
 */
#include "reports/skeleton/line_text.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using namespace reports::skeleton;

TEST(LineText, FieldBytesNumbersAndBlanksGoAfterWhatTheLineHolds)
{
    // The picture "@E 9,999.99" is eight characters wide and swaps the separators, so 1234.565
    // prints as "1.234,57" and -0.5 as "   -0,50". A value that needs more than eight characters
    // prints as eight stars, and the default picture prints 2.5 as "2.5".
    const text::NumberPicture money(u"@E 9,999.99"), plain;
    QString line = QStringLiteral("|");
    appendBytes(line, "A\xE7\xE3o \x80"); // CP1252: "Ação €"
    appendBlanks(line, 2);
    appendNumber(line, 1234.565, money);
    appendBlanks(line, 0);
    appendNumber(line, -0.5, money);
    appendNumber(line, 12345.0, money); // too wide: stars
    appendBytes(line, "");
    appendNumber(line, 2.5, plain);
    EXPECT_EQ(line, QString::fromUtf8("|Ação €  1.234,57   -0,50********2.5"));
}

TEST(LineText, NumbersFromStoredDigitsOrNothing)
{
    const text::NumberPicture money(u"@E 9,999.99"), plain;
    text::DecimalText stored;
    ASSERT_TRUE(text::DecimalText::read("  -234.565", stored));
    QString line = QStringLiteral("|");
    // Stored digits round at the third decimal, so "-234.565" gives " -234,57", padded to eight.
    // The false result on the next line adds nothing to the line.
    EXPECT_TRUE(appendNumber(line, stored, money));
    EXPECT_FALSE(appendNumber(line, stored, plain)); // no template: only the double tells
    ASSERT_TRUE(text::DecimalText::read("12345.00", stored));
    EXPECT_TRUE(appendNumber(line, stored, money)); // too wide: stars, as from the double
    EXPECT_EQ(line, QStringLiteral("| -234,57********"));
}

TEST(LineText, DateTextFollowsEachKey)
{
    struct Case {
        const char *key;
        const char *shown;
    };
    // Repeated keys and a return to an earlier key check that every call shows its own key. Blank
    // and empty keys both give the separators with blanks between them.
    const Case cases[] = {
        {"20250131", "31/01/2025"}, {"20250131", "31/01/2025"}, {"        ", "  /  /    "},
        {"19991231", "31/12/1999"}, {"", "  /  /    "},         {"20250131", "31/01/2025"},
    };
    DateText dates;
    QString line;
    for (const Case &c : cases) {
        // Clears the line so that each comparison sees only the output of one append.
        line.resize(0);
        dates.append(line, c.key);
        EXPECT_EQ(line, QString::fromLatin1(c.shown)) << c.key;
    }
}

} // namespace
