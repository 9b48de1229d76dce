/*
 * Stores a date as one Julian day number, 0 for the empty date, and converts it to and from
 * year-month-day, dd/mm/yyyy text and the yyyymmdd key. fromYmd checks the day against the
 * calendar before toJulian runs. Every read-back goes through fromJulian, which maps day 0 to
 * all-zero parts. Parsing splits the text at its two slashes and reads each part with partValue.
 * It widens a short year by the pivot and validates last.
 */
#include "platform/text/date.h"

#include <ctime>

namespace text {

namespace {

// These bounds are what toJulian gives for them; fromJulianDay and addDays turn anything outside
// them into the empty date.
constexpr long kFirstDay = 1721426; // 01/01/0001
constexpr long kLastDay = 5373484;  // 31/12/9999

struct Ymd {
    int year = 0, month = 0, day = 0;
};

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

long toJulian(int y, int m, int d)
{
    // Counts the year from March, so the leap day falls last and needs no test: for 1 Jan 2000, a
    // = 1, yy = 6799, mm = 10, giving 2451545.
    long a = (14 - m) / 12;
    long yy = y + 4800 - a;
    long mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

Ymd fromJulian(long j)
{
    // The empty date gives year, month and day of 0 instead of what the formula would make of day
    // 0.
    if (j == 0)
        return {};
    long a = j + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    Ymd out;
    out.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    out.month = static_cast<int>(m + 3 - 12 * (m / 10));
    out.year = static_cast<int>(100 * b + d - 4800 + m / 10);
    return out;
}

void putDigits(std::u16string &out, int value, int digits)
{
    // Fills the last `digits` characters from the right, so only the low digits of a larger value
    // are kept: 7 in two places becomes "07".
    for (int p = digits - 1, div = 1; p >= 0; --p, div *= 10)
        out[out.size() - digits + p] = static_cast<char16_t>(u'0' + (value / div) % 10);
}

// Digits of one part of a date text, blanks around it allowed; -1 when it is not 1..maxDigits digits.
int partValue(std::u16string_view part, std::size_t maxDigits, std::size_t &digitCount)
{
    while (!part.empty() && part.front() == u' ')
        part.remove_prefix(1);
    while (!part.empty() && part.back() == u' ')
        part.remove_suffix(1);
    // Set before the checks, so the caller gets the trimmed length even of a refused part.
    digitCount = part.size();
    if (part.empty() || part.size() > maxDigits)
        return -1;
    int value = 0;
    for (char16_t c : part) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

Date Date::fromYmd(int year, int month, int day)
{
    Date d;
    // The order of the tests keeps daysInMonth from indexing with a month outside 1..12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return d;
    d.julian_ = toJulian(year, month, day);
    return d;
}

Date Date::fromJulianDay(long julianDay)
{
    Date d;
    if (julianDay >= kFirstDay && julianDay <= kLastDay)
        d.julian_ = julianDay;
    return d;
}

Date Date::today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<Date> Date::parseText(std::u16string_view text)
{
    // Text of only blanks and slashes, such as the "  /  /    " that toText writes, reads as the
    // empty date.
    if (text.find_first_not_of(u" /") == std::u16string_view::npos)
        return Date();
    std::size_t s1 = text.find(u'/');
    std::size_t s2 = s1 == std::u16string_view::npos ? s1 : text.find(u'/', s1 + 1);
    // Exactly two slashes are required; none, one or three make the text unreadable.
    if (s2 == std::u16string_view::npos || text.find(u'/', s2 + 1) != std::u16string_view::npos)
        return std::nullopt;
    std::size_t n = 0, yearDigits = 0;
    int day = partValue(text.substr(0, s1), 2, n);
    int month = partValue(text.substr(s1 + 1, s2 - s1 - 1), 2, n);
    int year = partValue(text.substr(s2 + 1), 4, yearDigits);
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    // A one- or two-digit year is placed in the hundred years from the pivot: "75" gives 1975,
    // while "05" gives 1905, below 1960, so 2005.
    if (yearDigits <= 2) {
        year += kPivotYear / 100 * 100;
        if (year < kPivotYear)
            year += 100;
    }
    Date d = fromYmd(year, month, day);
    if (d.isEmpty())
        return std::nullopt;
    return d;
}

Date Date::fromText(std::u16string_view text) { return parseText(text).value_or(Date()); }

Date Date::fromKey(std::string_view key)
{
    // Only the fixed yyyymmdd form is accepted; the blank key of the empty date fails at its first
    // non-digit.
    if (key.size() != 8)
        return Date();
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < widths[p]; ++i, ++pos) {
            char c = key[pos];
            if (c < '0' || c > '9')
                return Date();
            parts[p] = parts[p] * 10 + (c - '0');
        }
    return fromYmd(parts[0], parts[1], parts[2]);
}

int Date::year() const { return fromJulian(julian_).year; }
int Date::month() const { return fromJulian(julian_).month; }
int Date::day() const { return fromJulian(julian_).day; }

std::u16string Date::toText() const
{
    std::u16string out = u"  /  /    ";
    if (isEmpty())
        return out;
    Ymd ymd = fromJulian(julian_);
    std::u16string dd = u"00", mm = u"00", yyyy = u"0000";
    putDigits(dd, ymd.day, 2);
    putDigits(mm, ymd.month, 2);
    putDigits(yyyy, ymd.year, 4);
    return dd + u"/" + mm + u"/" + yyyy;
}

std::string Date::key() const
{
    if (isEmpty())
        return std::string(8, ' ');
    Ymd ymd = fromJulian(julian_);
    std::string out(8, '0');
    int v[3] = {ymd.year, ymd.month, ymd.day};
    int ends[3] = {4, 6, 8};
    for (int p = 0; p < 3; ++p)
        for (int i = ends[p] - 1, x = v[p]; i >= (p == 0 ? 0 : ends[p - 1]); --i, x /= 10)
            out[static_cast<std::size_t>(i)] = static_cast<char>('0' + x % 10);
    return out;
}

Date Date::addDays(long days) const
{
    if (isEmpty())
        return Date();
    // A step longer than the whole range can only land outside it, so it gives the empty date at
    // once, and the sum below cannot overflow.
    if (days > kLastDay || days < -kLastDay)
        return Date();
    return fromJulianDay(julian_ + days);
}

} // namespace text
