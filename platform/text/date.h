// The system's date: a day of the Gregorian calendar (years 1 to 9999), or the empty date.
//   Shown as dd/mm/yyyy ("  /  /    " when empty); keyed and stored as yyyymmdd (8 blanks when
//   empty). A year written with one or two digits is read with the pivot 1960: 60..99 are
//   1960..1999, 00..59 are 2000..2059.
//   The Julian day number is the form of date keys in compound indexes; the empty date is day 0.
//   Day arithmetic leaves the empty date empty and gives the empty date outside the calendar's range;
//   the difference of two dates counts the empty date as day 0, and the empty date sorts first.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace text {

class Date {
  public:
    static constexpr int kPivotYear = 1960;

    Date() = default;

    static Date fromYmd(int year, int month, int day); // empty when not a day of the calendar
    static Date fromJulianDay(long julianDay);         // empty for 0 or outside the range
    static Date today();                               // the local date

    // "dd/mm/yyyy" or "dd/mm/yy", blanks around each part allowed. A text of blanks and slashes is
    // the empty date; anything else that is not a day (31/02/2024, letters) has no value.
    static std::optional<Date> parseText(std::u16string_view text);
    static Date fromText(std::u16string_view text); // parseText, or the empty date
    static Date fromKey(std::string_view yyyymmdd); // 8 blanks or not a day: the empty date

    bool isEmpty() const { return julian_ == 0; }
    int year() const;  // 0 when empty
    int month() const; // 0 when empty
    int day() const;   // 0 when empty
    long julianDay() const { return julian_; }

    std::u16string toText() const;
    std::string key() const;

    Date addDays(long days) const;
    friend Date operator+(Date date, long days) { return date.addDays(days); }
    friend Date operator-(Date date, long days) { return date.addDays(-days); }
    friend long operator-(Date a, Date b) { return a.julian_ - b.julian_; }
    friend bool operator==(Date a, Date b) = default;
    friend std::strong_ordering operator<=>(Date a, Date b) = default;

  private:
    long julian_ = 0;
};

} // namespace text
