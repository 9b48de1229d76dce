#include "core/settings/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinePictures, PresetsHoldTheMasksOfThreeTwoTwo)
{
    core::Settings s;
    EXPECT_EQ(s.AMB_PICTUREQ11, "@E 999,999.999");
    EXPECT_EQ(s.AMB_PICTUREPV10, "@E 999,999.99");
    EXPECT_EQ(s.AMB_PICTUREPC14, "@E 999,999,999.99");
    EXPECT_EQ(s.AMB_CODUSU, "    ");
    EXPECT_EQ(s.CVERSAO, "2.0.0-23052011");
}

TEST(DefinePictures, MasksFollowTheDecimalPlaces)
{
    core::Settings s;
    s.AMB_CASASQ = 0;
    s.AMB_CASASPV = 4;
    s.AMB_CASASPC = 3;
    core::DEFINEPICTURES(s);
    EXPECT_EQ(s.AMB_PICTUREQ11, "@E 999,999,999");
    EXPECT_EQ(s.AMB_PICTUREQ13, "@E   999,999,999");
    EXPECT_EQ(s.AMB_PICTUREQ14, "@E    999,999,999");
    EXPECT_EQ(s.AMB_PICTUREQ15, "@E   9,999,999,999");
    EXPECT_EQ(s.AMB_PICTUREPV09, "@E 9999.9999");
    EXPECT_EQ(s.AMB_PICTUREPV14, "@E 9,999,999.9999");
    EXPECT_EQ(s.AMB_PICTUREPC09, "@E 9,999.999");
    EXPECT_EQ(s.AMB_PICTUREPC12, "@E 9999,999.999");

    s.AMB_CASASQ = 2;
    core::DEFINEPICTURES(s);
    EXPECT_EQ(s.AMB_PICTUREQ15, "@E  999,999,999.99");
}

TEST(DefinePictures, OutOfRangeLeavesTheFamilyAsItWas)
{
    core::Settings s;
    s.AMB_CASASQ = 1;
    core::DEFINEPICTURES(s);
    s.AMB_CASASQ = 5;
    s.AMB_CASASPV = 1;   // prices take 2 to 4
    s.AMB_CASASPC = 0;
    core::DEFINEPICTURES(s);
    EXPECT_EQ(s.AMB_PICTUREQ11, "@E 9,999,999.9");
    EXPECT_EQ(s.AMB_PICTUREPV10, "@E 999,999.99");
    EXPECT_EQ(s.AMB_PICTUREPC10, "@E 999,999.99");
}

} // namespace
