// Picture masks: how a value is shown, and what an edit field may type under the same mask.
//
// A picture is an optional function block and a template: "@E 9,999.99 %" has the functions "E" and
// the template "9,999.99 %" (the one blank after the block separates them; further blanks belong to
// the template). Functions: E (a number shows "," of the template as "." and "." as ","), ! (text in
// upper case), K (the first key typed replaces the whole value).
//
// Numbers: "9" and "#" are digit positions, the first "." is the decimal point, "," is a thousands
// separator, and every other character (blanks included) is shown as it stands. The template is
// taken literally: "9999,999.99" shows 1234567.89 as "1234.567,89" under E. The value is rounded half
// away from zero to the template's decimals and right-aligned in the integer positions; a separator
// with no digit to its left shows as a blank; a value below 1 keeps its "0" before the decimal
// separator; a negative value has "-" just left of its first digit, in a position that would show as
// a blank. A value that does not fit fills the whole width with "*".
//
// Text: "9" digit, "#" digit, blank or sign, "A" letter, "N" letter or digit, "X" anything, "!"
// anything in upper case; every other character is a literal, shown in its position and kept in the
// value ("99.999-999" edits and stores "12.345-678"). Positions map one to one to the value's
// characters. Without a template every character of the value is shown (upper case under "!").
//
// Dates show as dd/mm/yyyy and edit under "99/99/9999".
#pragma once

#include "platform/text/date.h"
#include "platform/text/decimal.h"
#include "platform/text/decimal_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

struct Picture {
    std::u16string functions; // upper case, without "@"
    std::u16string templ;

    static Picture parse(std::u16string_view picture);
    bool has(char16_t function) const;
};

// A number picture read once and used for many values (a report column, a grid column): the same
// text as formatNumber, without reading the picture again for each value.
class NumberPicture {
  public:
    NumberPicture() = default; // no template: the shortest text of the value
    explicit NumberPicture(std::u16string_view picture);
    std::u16string format(double value) const;
    // The same for an exact number, rounded once from it to the picture's decimals.
    std::u16string format(const Decimal &value) const;
    // The decimals the picture shows.
    int decimals() const { return static_cast<int>(decimalPositions_.size()); }
    // The width of every text of a picture with a template; 0 without one.
    std::size_t width() const { return shape_.size(); }
    // format() of a picture with a template, written over the width() characters at `out`.
    void formatInto(double value, char16_t *out) const;
    // The same characters for the number a fixed-decimal text holds, placed from its digits; false,
    // with nothing written, when the picture has no template or the digits do not tell them (the
    // double of the text does then).
    bool formatInto(const DecimalText &number, char16_t *out) const;
    void formatInto(const Decimal &value, char16_t *out) const;

  private:
    void overflow(char16_t *out) const;
    void place(bool negative, std::string_view intDigits, std::string_view fracDigits, char16_t *out) const;

    std::u16string shape_; // the template, its decimal point already shown
    std::vector<std::uint16_t> integerPositions_, decimalPositions_, thousands_; // left to right
    std::size_t point_ = std::u16string::npos;                                   // the decimal point's position
    char16_t thousandsChar_ = u',', decimalChar_ = u'.';
};

std::u16string formatNumber(double value, std::u16string_view picture);
std::u16string formatText(std::u16string_view value, std::u16string_view picture);
std::u16string formatDate(Date date);

// What an edit field may do in each position of its text. Every typed character must also be one
// the tables' code page holds.
enum class Accepts : unsigned char {
    Nothing,     // a literal position: the caret skips it
    Digit,       // 0-9
    DigitOrSign, // 0-9, "-", "+" and blank (the integer positions of a number, "#" in text)
    Letter,      // letters of the code page
    LetterOrDigit,
    Any,
};

struct EditSlot {
    Accepts accepts = Accepts::Any;
    char16_t literal = 0; // what a literal position shows
    bool upper = false;   // typed letters are stored in upper case
};

struct EditMask {
    enum class Kind { Text, Number, Date };

    Kind kind = Kind::Text;
    std::vector<EditSlot> positions; // one per character of the edit text
    bool clearOnFirstKey = false;    // "K", and every number (a number is typed anew, as xBase does)
    int decimalSlot = -1;            // numbers: the slot of the decimal separator, -1 without decimals
    char16_t decimalSeparator = 0;   // numbers: "," under E, else "."

    int width() const { return static_cast<int>(positions.size()); }
    bool editable(int slot) const;
    // The character as it is stored in that slot (upper case where the mask says), or 0 when the slot
    // refuses it.
    char16_t input(int slot, char16_t ch) const;
    int firstEditable() const;            // -1 when none
    int nextEditable(int slot) const;     // first editable slot after `slot`, -1 when none
    int previousEditable(int slot) const; // last editable slot before `slot`, -1 when none
};

// capacity: the width of the value being edited; a text template sets the width itself.
EditMask textEditMask(std::u16string_view picture, int capacity);
EditMask numberEditMask(std::u16string_view picture);
EditMask dateEditMask();

// The edit text of a value is its display (a text padded with blanks to the mask's width). Reading
// an edited text back (a text's value is its edit text, literals included):
std::u16string textEditText(std::u16string_view value, std::u16string_view picture, int capacity);
// The number held by the digit positions, the decimal point and a "-"; no value when the text holds
// "*" (a value that did not fit, which must not become 0).
std::optional<double> numberFromEditText(std::u16string_view editText, std::u16string_view picture);
// Date::parseText of the edit text: the empty date for blanks, no value for a day that does not exist.
std::optional<Date> dateFromEditText(std::u16string_view editText);

} // namespace text
