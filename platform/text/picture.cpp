/*
 * Turns picture masks into display text and into per-position edit rules. Picture::parse splits
 * the function block from the template, and NumberLayout reads a template's digit positions and
 * point once; both NumberPicture and numberEditMask build on it, so a number is edited in the same
 * columns it is shown in. Every number path reduces its value to an integer digit string and a
 * fraction digit string of exactly the template's decimals, and place() alone lays them onto the
 * template. numberFromEditText reads digits back from the positions the layout assigns.
 */
#include "platform/text/picture.h"

#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/text/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace text {

namespace {

bool isDigitPosition(char16_t c) { return c == u'9' || c == u'#'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters for Accepts::Letter: ASCII a-z and A-Z, U+00C0 to U+00FF without the multiplication and
// division signs, and the extra letters CP1252 holds, given by their Unicode values.
bool isLetter(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7)
        return true;
    switch (c) {
    case u'Š':
    case u'š':
    case u'Œ':
    case u'œ':
    case u'Ž':
    case u'ž':
    case u'Ÿ': return true;
    default: return false;
    }
}

// Shape of a number template.
struct NumberLayout {
    std::size_t point = std::u16string::npos;  // index of the decimal point in the template
    std::vector<std::size_t> integerPositions; // left to right
    std::vector<std::size_t> decimalPositions; // left to right
    // Under E these swap to "." and ","; the template itself still marks them with "," and ".".
    char16_t thousands = u',';
    char16_t decimal = u'.';

    explicit NumberLayout(const Picture &pic)
    {
        if (pic.has(u'E')) {
            thousands = u'.';
            decimal = u',';
        }
        // Only the first "." splits integer from decimal positions; a later "." stays a literal,
        // and without any "." every digit position is an integer position.
        point = pic.templ.find(u'.');
        for (std::size_t i = 0; i < pic.templ.size(); ++i) {
            if (!isDigitPosition(pic.templ[i]))
                continue;
            if (point != std::u16string::npos && i > point)
                decimalPositions.push_back(i);
            else
                integerPositions.push_back(i);
        }
    }
};

// The shortest text that reads back as the value, for a mask without a template.
std::u16string plainNumber(double value, char16_t decimal)
{
    char buf[512];
    // A negative zero is passed as 0.0 so it never shows "-0"; with no precision given, to_chars
    // writes the shortest text that reads back as the same double.
    auto res = std::to_chars(buf, buf + sizeof buf, value == 0.0 ? 0.0 : value, std::chars_format::fixed);
    std::u16string out(buf, res.ptr);
    for (char16_t &c : out)
        if (c == u'.')
            c = decimal;
    return out;
}

// A count of the last decimal as digits, right-aligned at the end of buf with at least one integer
// digit: the integer digits and the `decimals` decimal digits.
void unitDigits(std::uint64_t units, int decimals, char (&buf)[512], std::string_view &integer,
                std::string_view &fraction)
{
    // Digits are written backwards from the end of buf, so the views point into the caller's
    // buffer and last only as long as it does. Zeros are added until there are decimals + 1
    // digits: units 5 at 2 decimals gives "005", split into "0" and "05"; 12345 gives "123" and
    // "45".
    char *end = buf + sizeof buf, *at = end;
    do {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    while (end - at < decimals + 1)
        *--at = '0';
    const std::string_view digits(at, static_cast<std::size_t>(end - at));
    integer = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    fraction = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
}

} // namespace

Picture Picture::parse(std::u16string_view picture)
{
    Picture p;
    // Only a leading "@" starts a function block, which runs to the first blank; the length blank
    // - 1 leaves out the "@". "@E 9,999.99 %" gives functions "E" and template "9,999.99 %"; "@!"
    // with no blank gives functions "!" and an empty template.
    if (!picture.empty() && picture.front() == u'@') {
        std::size_t blank = picture.find(u' ');
        std::u16string_view block = picture.substr(1, blank == std::u16string_view::npos ? blank : blank - 1);
        // Folded to upper case, so "@e" acts as "@E".
        p.functions = upper(block);
        if (blank != std::u16string_view::npos)
            p.templ = std::u16string(picture.substr(blank + 1));
    } else {
        p.templ = std::u16string(picture);
    }
    return p;
}

bool Picture::has(char16_t function) const { return functions.find(function) != std::u16string::npos; }

NumberPicture::NumberPicture(std::u16string_view picture)
{
    const Picture pic = Picture::parse(picture);
    const NumberLayout layout(pic);
    thousandsChar_ = layout.thousands;
    decimalChar_ = layout.decimal;
    point_ = layout.point;
    shape_ = pic.templ;
    integerPositions_.assign(layout.integerPositions.begin(), layout.integerPositions.end());
    decimalPositions_.assign(layout.decimalPositions.begin(), layout.decimalPositions.end());
    // The point's column is shown as the decimal character (a comma under E); each "," column is
    // remembered so place() can show it as the thousands character or as a blank, value by value.
    for (std::size_t i = 0; i < shape_.size(); ++i) {
        if (i == point_)
            shape_[i] = decimalChar_;
        else if (pic.templ[i] == u',')
            thousands_.push_back(static_cast<std::uint16_t>(i));
    }
}

std::u16string NumberPicture::format(double value) const
{
    // Without a template there is no fixed width, so the shortest text is returned as it stands.
    if (shape_.empty())
        return plainNumber(value, decimalChar_);
    std::u16string out(shape_.size(), u' ');
    formatInto(value, out.data());
    return out;
}

void NumberPicture::formatInto(double value, char16_t *out) const
{
    // Infinity and NaN have no digits to place, so the whole column shows "*".
    if (!std::isfinite(value))
        return overflow(out);

    const int decimals = static_cast<int>(decimalPositions_.size());
    char buf[512];
    std::string_view intDigits, fracDigits;
    bool negative = false;
    // Below 2^45 units the rounded value, shown with `decimals` decimals, shows the digits of its
    // count of units: they are taken as they are, without the text of the value.
    if (std::uint64_t units = 0; roundedUnits(value, decimals, units)) {
        // The sign is dropped when the value rounds to zero units, so -0.001 at two decimals shows
        // 0.00.
        negative = value < 0.0 && units != 0;
        unitDigits(units, decimals, buf, intDigits, fracDigits);
    } else {
        // Taken when roundedUnits declines (2^45 units or more, over 15 decimals, or too near a
        // half). roundDecimal rounds from the value's shortest text, and to_chars writes exactly
        // `decimals` digits after the point, with no point at 0 decimals.
        const double rounded = roundDecimal(value, decimals);
        negative = rounded < 0.0;
        auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(rounded), std::chars_format::fixed, decimals);
        // to_chars fails only when the digits do not fit in buf; the column then shows as
        // overflow.
        if (res.ec != std::errc())
            return overflow(out);
        std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
        std::size_t dot = digits.find('.');
        intDigits = digits.substr(0, dot);
        fracDigits = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    }
    place(negative, intDigits, fracDigits, out);
}

bool NumberPicture::formatInto(const DecimalText &number, char16_t *out) const
{
    const int decimals = static_cast<int>(decimalPositions_.size());
    // With no template or more than 15 decimals, false is returned and the caller formats the
    // double instead.
    if (shape_.empty() || decimals > 15)
        return false;
    // The number's units carried to the picture's decimals, rounded half away from zero: what the
    // double of the same text shows, while the units stay where that one shows them exactly.
    std::uint64_t units = number.units;
    // Each multiplication by 10 is checked beforehand, so the units never wrap: 12.5 (units 125, 1
    // decimal) at 2 decimals becomes 1250.
    for (int d = number.decimals; d < decimals; ++d) {
        if (units >= (std::uint64_t(1) << 45))
            return false;
        units *= 10;
    }
    // Scaling down rounds on the dropped digits: 12.345 (units 12345, 3 decimals) at 2 decimals
    // has scale 10 and rest 5, which is at least 5, so units become 1235 and show 12.35. The
    // magnitude is what is rounded, so a negative number also rounds away from zero.
    if (number.decimals > decimals) {
        std::uint64_t scale = 1;
        for (int d = decimals; d < number.decimals; ++d)
            scale *= 10;
        const std::uint64_t rest = units % scale;
        units = units / scale + (rest >= scale / 2 ? 1 : 0);
    }
    // Mirrors the 2^45 limit that roundedUnits puts on the scaled value.
    if (units >= (std::uint64_t(1) << 45))
        return false;
    char buf[512];
    std::string_view intDigits, fracDigits;
    unitDigits(units, decimals, buf, intDigits, fracDigits);
    place(number.negative && units != 0, intDigits, fracDigits, out);
    return true;
}

std::u16string NumberPicture::format(const Decimal &value) const
{
    // Without a template the number goes through its double and shows the same shortest text as
    // format(double).
    if (shape_.empty())
        return plainNumber(value.toDouble(), decimalChar_);
    std::u16string out(shape_.size(), u' ');
    formatInto(value, out.data());
    return out;
}

void NumberPicture::formatInto(const Decimal &value, char16_t *out) const
{
    const int places = decimals();
    Decimal::Units units = 0;
    // When rounded(places).unitsAt reports false, no digits are placed and the column shows "*".
    if (!value.rounded(places).unitsAt(places, units))
        return overflow(out);
    const bool negative = units < 0;
    const Decimal::Units magnitude = negative ? -units : units;
    if (magnitude > Decimal::Units(std::numeric_limits<std::uint64_t>::max()))
        return overflow(out); // wider than any template
    char buf[512];
    std::string_view intDigits, fracDigits;
    unitDigits(static_cast<std::uint64_t>(magnitude), places, buf, intDigits, fracDigits);
    place(negative, intDigits, fracDigits, out);
}

void NumberPicture::overflow(char16_t *out) const { std::fill_n(out, shape_.size(), u'*'); }

void NumberPicture::place(bool negative, std::string_view intDigits, std::string_view fracDigits, char16_t *out) const
{
    const std::size_t width = shape_.size();
    if (intDigits == "0" && integerPositions_.empty())
        intDigits = {}; // a template without integer positions shows ",50"
    // More integer digits than positions cannot be shown: 12345 under "999.99" fills the column
    // with "*".
    if (intDigits.size() > integerPositions_.size())
        return overflow(out);

    // A column is a few characters: copied in place rather than by a call.
    for (std::size_t i = 0; i < width; ++i)
        out[i] = shape_[i];
    // Integer digits, right-aligned; unused positions are blanks.
    const std::size_t unused = integerPositions_.size() - intDigits.size();
    for (std::size_t k = 0; k < integerPositions_.size(); ++k)
        out[integerPositions_[k]] = k < unused ? u' ' : static_cast<char16_t>(intDigits[k - unused]);
    // The column of the leftmost shown integer digit; when none is shown, the point's column, or
    // the width without a point. Separators and the sign are placed relative to it.
    const std::size_t firstDigit =
        intDigits.empty() ? (point_ == std::u16string::npos ? width : point_) : integerPositions_[unused];
    for (std::size_t k = 0; k < decimalPositions_.size(); ++k)
        out[decimalPositions_[k]] = static_cast<char16_t>(fracDigits[k]);
    // A separator right of the first digit shows as the thousands character, one left of it as a
    // blank: 5 under "9,999.99" shows "    5.00".
    for (std::uint16_t i : thousands_)
        out[i] = i > firstDigit ? thousandsChar_ : u' ';
    // The "-" needs a blank just left of the first digit, from an unused digit position, a blanked
    // separator or a literal blank: -5 under "9,999.99" gives "   -5.00", while -123 under "999"
    // has no such column and shows "***".
    if (negative) {
        if (firstDigit == 0 || out[firstDigit - 1] != u' ')
            return overflow(out);
        out[firstDigit - 1] = u'-';
    }
}

std::u16string formatNumber(double value, std::u16string_view picture) { return NumberPicture(picture).format(value); }

std::u16string formatText(std::u16string_view value, std::u16string_view picture)
{
    const Picture pic = Picture::parse(picture);
    const bool allUpper = pic.has(u'!');
    if (pic.templ.empty())
        return allUpper ? upper(value) : std::u16string(value);
    std::u16string out = pic.templ;
    // Slot characters take the value's character at the same index, or a blank past its end; every
    // other template character shows itself, hiding the value's character in that column.
    // Characters beyond the template's width are dropped, and the slot's kind is not checked, so a
    // letter under "9" still shows.
    for (std::size_t i = 0; i < out.size(); ++i) {
        char16_t t = pic.templ[i];
        bool slot = isDigitPosition(t) || t == u'A' || t == u'N' || t == u'X' || t == u'!';
        if (!slot)
            continue;
        char16_t c = i < value.size() ? value[i] : u' ';
        out[i] = (allUpper || t == u'!') ? upper(c) : c;
    }
    return out;
}

std::u16string formatDate(Date date) { return date.toText(); }

bool EditMask::editable(int slot) const
{
    // Out-of-range slots, negative ones included, are never editable, so callers may probe one
    // past either end.
    return slot >= 0 && slot < width() && positions[static_cast<std::size_t>(slot)].accepts != Accepts::Nothing;
}

char16_t EditMask::input(int slot, char16_t ch) const
{
    // Refused in every slot, before the slot's own rule: control characters, characters CP1252
    // cannot hold and U+007F to U+009F. 0 means refusal, and no accepted character can be 0, since
    // each is at least U+0020.
    if (!editable(slot) || ch < 0x20 || unicodeToCp1252(ch) < 0 || (ch >= 0x7F && ch < 0xA0))
        return 0;
    const EditSlot &s = positions[static_cast<std::size_t>(slot)];
    bool ok = false;
    switch (s.accepts) {
    case Accepts::Nothing: ok = false; break;
    case Accepts::Digit: ok = isDigit(ch); break;
    case Accepts::DigitOrSign: ok = isDigit(ch) || ch == u'-' || ch == u'+' || ch == u' '; break;
    case Accepts::Letter: ok = isLetter(ch); break;
    case Accepts::LetterOrDigit: ok = isLetter(ch) || isDigit(ch); break;
    case Accepts::Any: ok = true; break;
    }
    if (!ok)
        return 0;
    return s.upper ? upper(ch) : ch;
}

int EditMask::firstEditable() const { return nextEditable(-1); }

int EditMask::nextEditable(int slot) const
{
    // Any slot below 0 starts the search at 0, which is how firstEditable's -1 works.
    for (int i = slot < -1 ? 0 : slot + 1; i < width(); ++i)
        if (editable(i))
            return i;
    return -1;
}

int EditMask::previousEditable(int slot) const
{
    // A slot past width() is clamped, so any start from width() upward finds the last editable
    // slot.
    for (int i = (slot > width() ? width() : slot) - 1; i >= 0; --i)
        if (editable(i))
            return i;
    return -1;
}

EditMask textEditMask(std::u16string_view picture, int capacity)
{
    const Picture pic = Picture::parse(picture);
    EditMask mask;
    mask.kind = EditMask::Kind::Text;
    // K and ! are read from the function block; a "!" in the template makes only its own slot
    // upper case.
    mask.clearOnFirstKey = pic.has(u'K');
    const bool allUpper = pic.has(u'!');
    // Without a template the mask is `capacity` slots that accept anything, and none for a
    // capacity of 0 or less.
    if (pic.templ.empty()) {
        mask.positions.assign(static_cast<std::size_t>(capacity > 0 ? capacity : 0),
                              EditSlot{Accepts::Any, 0, allUpper});
        return mask;
    }
    for (char16_t t : pic.templ) {
        EditSlot s;
        s.upper = allUpper || t == u'!';
        switch (t) {
        case u'9': s.accepts = Accepts::Digit; break;
        case u'#': s.accepts = Accepts::DigitOrSign; break;
        case u'A': s.accepts = Accepts::Letter; break;
        case u'N': s.accepts = Accepts::LetterOrDigit; break;
        case u'X':
        case u'!': s.accepts = Accepts::Any; break;
        default:
            // Any other template character becomes a fixed slot that shows itself and is kept in
            // the value.
            s.accepts = Accepts::Nothing;
            s.literal = t;
            break;
        }
        mask.positions.push_back(s);
    }
    return mask;
}

EditMask numberEditMask(std::u16string_view picture)
{
    const Picture pic = Picture::parse(picture);
    const NumberLayout layout(pic);
    EditMask mask;
    mask.kind = EditMask::Kind::Number;
    // Set for every number mask, whatever its functions.
    mask.clearOnFirstKey = true;
    mask.decimalSeparator = layout.decimal;
    for (std::size_t i = 0; i < pic.templ.size(); ++i) {
        EditSlot s;
        char16_t t = pic.templ[i];
        if (isDigitPosition(t)) {
            // Integer digit positions also take a sign or a blank; positions after the point take
            // digits only.
            s.accepts =
                layout.point != std::u16string::npos && i > layout.point ? Accepts::Digit : Accepts::DigitOrSign;
        } else {
            s.accepts = Accepts::Nothing;
            // Literals show as they are displayed: the point's column as the decimal character,
            // "," as the thousands character (both swapped under E), anything else as itself.
            s.literal = i == layout.point ? layout.decimal : t == u',' ? layout.thousands : t;
        }
        mask.positions.push_back(s);
    }
    // A point with no digit position after it gives no decimal slot: "999." keeps decimalSlot at
    // -1.
    if (layout.point != std::u16string::npos && !layout.decimalPositions.empty())
        mask.decimalSlot = static_cast<int>(layout.point);
    return mask;
}

EditMask dateEditMask()
{
    // The template fixes the width at its 10 characters; the capacity only shapes a mask without a
    // template.
    EditMask mask = textEditMask(u"99/99/9999", 10);
    mask.kind = EditMask::Kind::Date;
    return mask;
}

std::u16string textEditText(std::u16string_view value, std::u16string_view picture, int capacity)
{
    const Picture pic = Picture::parse(picture);
    // With a template the edit text has the template's width; without one, the value is cut or
    // padded with blanks to capacity, and is empty for a capacity of 0 or less.
    if (!pic.templ.empty())
        return formatText(value, picture);
    return padRight(formatText(value, picture), capacity);
}

std::optional<double> numberFromEditText(std::u16string_view editText, std::u16string_view picture)
{
    // A "*" anywhere means the display overflowed, so the digits left in the text do not hold the
    // value.
    if (editText.find(u'*') != std::u16string_view::npos)
        return std::nullopt;
    const Picture pic = Picture::parse(picture);
    const NumberLayout layout(pic);
    std::string ascii;
    bool negative = false;
    // Only digits are collected; a blank, sign or separator in a digit position is skipped, and a
    // position past the text's end adds nothing.
    auto take = [&](std::size_t i) {
        if (i >= editText.size())
            return;
        char16_t c = editText[i];
        if (isDigit(c))
            ascii.push_back(static_cast<char>(c));
    };
    // The sign stands left of the first digit, which may be a separator's or a blank's position.
    for (std::size_t i = 0; i < editText.size(); ++i)
        if (editText[i] == u'-' && (i >= pic.templ.size() || pic.templ[i] != u'-'))
            negative = true;
    // Digits come from the layout's positions and the typed separator is never read; the "." added
    // below stands for it, whether the picture shows "." or ",". "  -12.50" under "9,999.99"
    // collects "12" and then ".50", and the "-" in column 2 makes it -12.5.
    for (std::size_t i : layout.integerPositions)
        take(i);
    // With no integer digit the integer part reads as 0, so a text holding only ".50" gives 0.5.
    if (ascii.empty())
        ascii.push_back('0');
    if (!layout.decimalPositions.empty()) {
        ascii.push_back('.');
        for (std::size_t i : layout.decimalPositions)
            take(i);
    }
    double out = 0.0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), out, std::chars_format::fixed);
    // The sign of a zero is dropped, so -0 is never returned.
    if (negative && out != 0.0)
        out = -out;
    return out;
}

std::optional<Date> dateFromEditText(std::u16string_view editText) { return Date::parseText(editText); }

} // namespace text
