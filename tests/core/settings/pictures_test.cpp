/*
 * Checks that core::Settings starts with preset display masks, and that core::DEFINEPICTURES
 * rewrites three mask families from their decimal counts: quantities (Q) from AMB_CASASQ, sale
 * prices (PV) from AMB_CASASPV and cost prices (PC) from AMB_CASASPC. Each test builds its own
 * Settings, sets the counts and calls DEFINEPICTURES before it reads any mask. A count out of
 * range leaves its own family as it was, while the other families still follow their counts. The
 * last test formats values through text::formatNumber and checks that each mask yields exactly the
 * width in its name's suffix, with dot grouping and comma decimals.
 */
#include "core/settings/settings.h"

#include "platform/text/picture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// No DEFINEPICTURES call here, so these are the values a new Settings holds: three decimals for
// quantities and two for both prices.
TEST(DefinePictures, PresetsHoldTheMasksOfThreeTwoTwo)
{
    core::Settings s;
    EXPECT_EQ(s.AMB_PICTUREQ11, u"@E 999,999.999"_s);
    EXPECT_EQ(s.AMB_PICTUREPV10, u"@E 999,999.99"_s);
    EXPECT_EQ(s.AMB_PICTUREPC14, u"@E 999,999,999.99"_s);
    EXPECT_EQ(s.AMB_CODUSU, u"    "_s);
    EXPECT_EQ(s.CVERSAO, u"2.0.0-23052011"_s);
}

TEST(DefinePictures, MasksFollowTheDecimalPlaces)
{
    core::Settings s;
    // Zero quantity decimals give the point's place and the three decimal digits to the integer
    // part, so the width stays the same: "999,999.999" and "999,999,999" are both 11 characters.
    s.AMB_CASASQ = 0;
    s.AMB_CASASPV = 4;
    s.AMB_CASASPC = 3;
    core::DEFINEPICTURES(s);
    EXPECT_EQ(s.AMB_PICTUREQ11, u"@E 999,999,999"_s);
    // Leading blanks pad each mask to its suffix: after "@E ", two blanks plus the 11-character
    // "999,999,999" make 13.
    EXPECT_EQ(s.AMB_PICTUREQ13, u"@E   999,999,999"_s);
    EXPECT_EQ(s.AMB_PICTUREQ14, u"@E    999,999,999"_s);
    EXPECT_EQ(s.AMB_PICTUREQ15, u"@E   9,999,999,999"_s);
    // With four decimals, nine characters leave room for only four integer digits and no group
    // comma: "9999.9999".
    EXPECT_EQ(s.AMB_PICTUREPV09, u"@E 9999.9999"_s);
    EXPECT_EQ(s.AMB_PICTUREPV14, u"@E 9,999,999.9999"_s);
    EXPECT_EQ(s.AMB_PICTUREPC09, u"@E 9,999.999"_s);
    EXPECT_EQ(s.AMB_PICTUREPC12, u"@E 9999,999.999"_s);

    // Calling DEFINEPICTURES again rewrites the masks from the new count. Two decimals make Q15
    // one blank plus the 14-character "999,999,999.99".
    s.AMB_CASASQ = 2;
    core::DEFINEPICTURES(s);
    EXPECT_EQ(s.AMB_PICTUREQ15, u"@E  999,999,999.99"_s);
}

TEST(DefinePictures, OutOfRangeLeavesTheFamilyAsItWas)
{
    core::Settings s;
    s.AMB_CASASQ = 1;
    // The first call, with one decimal, sets the quantity masks that the out-of-range call below
    // must leave alone.
    core::DEFINEPICTURES(s);
    s.AMB_CASASQ = 5;
    s.AMB_CASASPV = 1; // prices take 2 to 4
    s.AMB_CASASPC = 0;
    core::DEFINEPICTURES(s);
    // Five quantity decimals are rejected, so Q11 still holds the one-decimal mask from the first
    // call and not the preset.
    EXPECT_EQ(s.AMB_PICTUREQ11, u"@E 9,999,999.9"_s);
    // Both price families keep their presets, because 1 and 0 are both below their range.
    EXPECT_EQ(s.AMB_PICTUREPV10, u"@E 999,999.99"_s);
    EXPECT_EQ(s.AMB_PICTUREPC10, u"@E 999,999.99"_s);
}

// The suffix of a mask's name is the width of what it shows, for every decimal count: reports
// line their columns up on it.
TEST(DefinePictures, EveryMaskShowsItsWidth)
{
    // Pairs a pointer to a Settings mask member with the number of characters that mask must
    // produce.
    struct Width {
        QString core::Settings::*mask;
        int width;
    };
    const Width quantities[] = {{&core::Settings::AMB_PICTUREQ11, 11},
                                {&core::Settings::AMB_PICTUREQ13, 13},
                                {&core::Settings::AMB_PICTUREQ14, 14},
                                {&core::Settings::AMB_PICTUREQ15, 15}};
    const Width prices[] = {{&core::Settings::AMB_PICTUREPV09, 9},  {&core::Settings::AMB_PICTUREPV10, 10},
                            {&core::Settings::AMB_PICTUREPV11, 11}, {&core::Settings::AMB_PICTUREPV12, 12},
                            {&core::Settings::AMB_PICTUREPV13, 13}, {&core::Settings::AMB_PICTUREPV14, 14},
                            {&core::Settings::AMB_PICTUREPC09, 9},  {&core::Settings::AMB_PICTUREPC10, 10},
                            {&core::Settings::AMB_PICTUREPC11, 11}, {&core::Settings::AMB_PICTUREPC12, 12},
                            {&core::Settings::AMB_PICTUREPC13, 13}, {&core::Settings::AMB_PICTUREPC14, 14}};
    // Formats one value through a mask. Only the length of the result is compared in the loop.
    const auto shown = [](const QString &mask, double value) {
        return text::formatNumber(value, mask.toStdU16String());
    };
    // The loop clamps each count into the range the code accepts: quantities run 0 to 3 and prices
    // 2 to 4. So every allowed count of each family is tried at least once.
    for (int decimals = 0; decimals <= 4; ++decimals) {
        core::Settings s;
        s.AMB_CASASQ = std::min(decimals, 3);
        s.AMB_CASASPV = std::max(decimals, 2);
        s.AMB_CASASPC = std::max(decimals, 2);
        core::DEFINEPICTURES(s);
        // Zero, a number with a fraction and a negative number must all give the same width, so
        // neither the sign nor the decimals may widen a column.
        for (const Width &w : quantities)
            for (double value : {0.0, 1234.5, -7.0})
                EXPECT_EQ(int(shown(s.*w.mask, value).size()), w.width) << (s.*w.mask).toStdString() << " " << value;
        for (const Width &w : prices)
            for (double value : {0.0, 1234.5, -7.0})
                EXPECT_EQ(int(shown(s.*w.mask, value).size()), w.width) << (s.*w.mask).toStdString() << " " << value;
    }

    // Zero quantity decimals and two price decimals give the two renderings checked below.
    core::Settings s;
    s.AMB_CASASQ = 0;
    s.AMB_CASASPV = 2;
    core::DEFINEPICTURES(s);
    // 1234567 is right-aligned in 13 characters, with dots as group separators.
    EXPECT_EQ(shown(s.AMB_PICTUREQ13, 1234567), u"    1.234.567");
    // The two-decimal price shows a comma before the decimals and pads the fraction: 1234.5
    // becomes "1.234,50".
    EXPECT_EQ(shown(s.AMB_PICTUREPV10, 1234.5), u"  1.234,50");
}

} // namespace
