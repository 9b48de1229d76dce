/*
 * Checks text::Date across four forms of one day: year/month/day, "dd/mm/yyyy" text, the
 * eight-character "yyyymmdd" key, and the Julian day number. The empty date has its own blank text
 * and key and Julian day 0. Dates run from 01/01/0001 (Julian day 1721426) to 31/12/9999
 * (5373484), and these numbers match the Gregorian calendar carried back before 1582. Also
 * checked: two-digit years read around a 1960 pivot, adding and subtracting days at the range
 * limits, and today's date.
 */
#include "platform/text/date.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using text::Date;

// Copies each UTF-16 unit into a char and cuts off anything above one byte. That is enough for the
// ASCII texts printed when a check fails.
std::string narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

TEST(Date, EmptyDate)
{
    // A default-built date is empty. Adding days keeps it empty, and it sorts before the earliest
    // real day.
    Date empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toText(), u"  /  /    ");
    EXPECT_EQ(empty.key(), "        ");
    EXPECT_EQ(empty.julianDay(), 0);
    EXPECT_EQ(empty.year(), 0);
    EXPECT_TRUE((empty + 5).isEmpty());
    EXPECT_LT(empty, Date::fromYmd(1, 1, 1)); // the empty date sorts first
    EXPECT_EQ(Date::fromJulianDay(0), empty);
}

TEST(Date, TextKeyAndJulianDayOfKnownDays)
{
    struct Case {
        int y, m, d;
        std::u16string text;
        std::string key;
        long julian;
    };
    // The cases cover both ends of the range, a leap day, and 15/10/1582, whose Julian day 2299161
    // is the first day of the Gregorian calendar.
    const Case cases[] = {
        {2000, 1, 1, u"01/01/2000", "20000101", 2451545},   {1970, 1, 1, u"01/01/1970", "19700101", 2440588},
        {2011, 5, 23, u"23/05/2011", "20110523", 2455705},  {2024, 2, 29, u"29/02/2024", "20240229", 2460370},
        {1, 1, 1, u"01/01/0001", "00010101", 1721426},      {9999, 12, 31, u"31/12/9999", "99991231", 5373484},
        {1582, 10, 15, u"15/10/1582", "15821015", 2299161},
    };
    for (const auto &c : cases) {
        Date d = Date::fromYmd(c.y, c.m, c.d);
        ASSERT_FALSE(d.isEmpty()) << c.key;
        EXPECT_EQ(d.toText(), c.text);
        EXPECT_EQ(d.key(), c.key);
        EXPECT_EQ(d.julianDay(), c.julian) << c.key;
        EXPECT_EQ(Date::fromJulianDay(c.julian), d) << c.key;
        EXPECT_EQ(Date::fromKey(c.key), d) << c.key;
        EXPECT_EQ(Date::fromText(c.text), d) << c.key;
        EXPECT_EQ(d.year(), c.y);
        EXPECT_EQ(d.month(), c.m);
        EXPECT_EQ(d.day(), c.d);
    }
}

TEST(Date, JulianDayRoundTripsOverTheWholeRange)
{
    // A step of 997 days visits about 3,660 dates spread over every month and year length, and
    // each must come back through year/month/day and through its key.
    for (long j = 1721426; j <= 5373484; j += 997) {
        Date d = Date::fromJulianDay(j);
        ASSERT_EQ(Date::fromYmd(d.year(), d.month(), d.day()).julianDay(), j);
        ASSERT_EQ(Date::fromKey(d.key()), d);
    }
}

TEST(Date, ReadingTextWithThePivot1960)
{
    struct Case {
        std::u16string text;
        std::string key;
    }; // "" = no value, "        " = empty date
    // Years 60–99 read as 19xx and 00–59 as 20xx, so "31/12/59" gives 2059 and "01/01/60" gives
    // 1960. Blank or slash-only text gives the empty date as a value. An impossible day, a wrong
    // number of fields, a five-digit year or a blank inside a number gives no value, and fromText
    // turns that into the empty date.
    const Case cases[] = {
        {u"14/12/26", "20261214"},   {u"01/01/60", "19600101"},   {u"31/12/59", "20591231"},
        {u"01/01/99", "19990101"},   {u"01/01/00", "20000101"},   {u"5/3/7", "20070305"},
        {u"05/03/1907", "19070305"}, {u"14/12/26  ", "20261214"}, {u" 1/ 2/2020", "20200201"},
        {u"  /  /    ", "        "}, {u"", "        "},           {u"//", "        "},
        {u"31/02/2024", ""},         {u"29/02/2023", ""},         {u"00/01/2020", ""},
        {u"01/13/2020", ""},         {u"ab/01/2020", ""},         {u"01/01", ""},
        {u"01/01/2020/1", ""},       {u"01/01/20201", ""},        {u"  /01/2020", ""},
        {u"01/01/0000", ""},         {u"1 2/01/2020", ""},
    };
    for (const auto &c : cases) {
        auto d = Date::parseText(c.text);
        if (c.key.empty()) {
            EXPECT_FALSE(d.has_value()) << narrow(c.text);
            EXPECT_TRUE(Date::fromText(c.text).isEmpty()) << narrow(c.text);
        } else {
            ASSERT_TRUE(d.has_value()) << narrow(c.text);
            EXPECT_EQ(d->key(), c.key) << narrow(c.text);
        }
    }
}

TEST(Date, KeysThatAreNotDays)
{
    // A key of seven or nine characters, an impossible day, a blank or letters all give the empty
    // date.
    for (const char *key : {"        ", "2024023", "202402300", "20240230", "2024 101", "abcdefgh"})
        EXPECT_TRUE(Date::fromKey(key).isEmpty()) << key;
}

TEST(Date, DayArithmetic)
{
    Date d = Date::fromYmd(2024, 2, 28);
    EXPECT_EQ((d + 1).toText(), u"29/02/2024");
    EXPECT_EQ((d + 2).toText(), u"01/03/2024");
    // 28 days back through February and 31 through January make 59, which lands on 31/12/2023.
    EXPECT_EQ((d - 59).toText(), u"31/12/2023");
    // A difference between dates is signed, and 2024 is a leap year, so the result is 366.
    EXPECT_EQ(Date::fromYmd(2025, 1, 1) - Date::fromYmd(2024, 1, 1), 366);
    EXPECT_EQ(Date::fromYmd(2024, 1, 1) - Date::fromYmd(2025, 1, 1), -366);
    // Leaving the range, by one day or by a hundred million, gives the empty date rather than
    // wrapping around.
    EXPECT_TRUE((Date::fromYmd(9999, 12, 31) + 1).isEmpty());
    EXPECT_TRUE((Date::fromYmd(1, 1, 1) - 1).isEmpty());
    EXPECT_TRUE((d + 100000000L).isEmpty());
    EXPECT_LT(Date::fromYmd(2024, 1, 31), Date::fromYmd(2024, 2, 1));
}

TEST(Date, TodayIsTheLocalDate)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form of localtime.
    localtime_r(&now, &local);
    Date today = Date::today();
    // Midnight may pass between the two readings.
    EXPECT_LE(Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - today, 0);
    EXPECT_GE(Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - today, -1);
}

} // namespace
