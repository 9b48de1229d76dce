/*
 * Text helpers in the xBase manner for UTF-16 and byte strings: exact comparison and prefix tests,
 * padding and trimming with blanks, CP1252 upper case, val() reading a leading number, and
 * str()/strZero() writing a number right-aligned in a fixed width. str() rounds through
 * roundDecimal, so it rounds the decimal number the value stands for. A result too wide for its
 * width fills that width with "*".
 */
#include "platform/text/values.h"

#include "platform/text/codepage.h"
#include "platform/text/number.h"

#include <charconv>
#include <cmath>

namespace text {

namespace {

template <typename View> bool startsWithView(View left, View right)
{
    return left.size() >= right.size() && left.substr(0, right.size()) == right;
}

// Reads the number at the start of the text: blanks (U+0020 only) are skipped, then one optional
// sign, then digits with at most one point, and reading stops at the first other character. "
// -12.5kg" gives -12.5, "1.2.3" gives 1.2, and text without a digit, such as "-." or "abc", gives
// 0.
template <typename Char> double leadingNumber(std::basic_string_view<Char> text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == Char(' '))
        ++i;
    std::string ascii;
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+'))) {
        if (text[i] == Char('-'))
            ascii.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        Char c = text[i];
        if (c >= Char('0') && c <= Char('9')) {
            ascii.push_back(static_cast<char>(c));
            digits = true;
        } else if (c == Char('.') && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    double out = 0.0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), out, std::chars_format::fixed);
    return out == 0.0 ? 0.0 : out; // never a negative zero
}

// Each byte becomes one char16_t unchanged; str() passes it only the digits, sign and point that
// to_chars writes.
std::u16string widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

} // namespace

bool exactEquals(std::u16string_view left, std::u16string_view right) { return left == right; }
bool exactEquals(std::string_view left, std::string_view right) { return left == right; }
// An empty prefix always matches; both tests are case-sensitive and trim nothing.
bool beginsWith(std::u16string_view left, std::u16string_view right) { return startsWithView(left, right); }
bool beginsWith(std::string_view left, std::string_view right) { return startsWithView(left, right); }

std::u16string padLeft(std::u16string_view text, int width, char16_t fill)
{
    if (width <= 0)
        return {};
    std::size_t w = static_cast<std::size_t>(width);
    // Text longer than the width is cut to its first `width` characters; padRight and padCenter
    // cut the same way.
    if (text.size() >= w)
        return std::u16string(text.substr(0, w));
    return std::u16string(w - text.size(), fill) + std::u16string(text);
}

std::u16string padRight(std::u16string_view text, int width, char16_t fill)
{
    if (width <= 0)
        return {};
    std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w)
        return std::u16string(text.substr(0, w));
    return std::u16string(text) + std::u16string(w - text.size(), fill);
}

std::u16string padCenter(std::u16string_view text, int width, char16_t fill)
{
    if (width <= 0)
        return {};
    std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w)
        return std::u16string(text.substr(0, w));
    // An odd surplus goes to the right: "ab" in width 5 gets one fill character on the left and
    // two on the right.
    std::size_t left = (w - text.size()) / 2;
    return std::u16string(left, fill) + std::u16string(text) + std::u16string(w - text.size() - left, fill);
}

std::u16string rtrim(std::u16string_view text)
{
    // Only U+0020 blanks are trimmed; tabs and other spaces stay.
    std::size_t end = text.find_last_not_of(u' ');
    return end == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(0, end + 1));
}

std::u16string ltrim(std::u16string_view text)
{
    std::size_t begin = text.find_first_not_of(u' ');
    return begin == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(begin));
}

std::u16string alltrim(std::u16string_view text) { return ltrim(rtrim(text)); }

char16_t upper(char16_t ch)
{
    // Characters CP1252 cannot hold come back unchanged; the rest fold by upperCp1252 and map back
    // to Unicode.
    int b = unicodeToCp1252(ch);
    if (b < 0)
        return ch;
    return cp1252ToUnicode(upperCp1252(static_cast<unsigned char>(b)));
}

std::u16string upper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t &ch : out)
        ch = upper(ch);
    return out;
}

double val(std::u16string_view text) { return leadingNumber(text); }
double val(std::string_view text) { return leadingNumber(text); }

std::u16string str(double value, int width, int decimals)
{
    if (width <= 0)
        return {};
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return std::u16string(static_cast<std::size_t>(width), u'*');
    double rounded = roundDecimal(value, decimals);
    if (rounded == 0.0)
        rounded = 0.0; // -0.001 at 2 decimals shows as 0.00, not -0.00
    char buf[400];
    // Exactly `decimals` digits follow the point, with no point at 0 decimals: str(3.14159, 6, 2)
    // gives "  3.14", while str(12345.6, 5, 1) needs 7 characters and gives "*****".
    auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return std::u16string(static_cast<std::size_t>(width), u'*');
    std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    if (digits.size() > static_cast<std::size_t>(width))
        return std::u16string(static_cast<std::size_t>(width), u'*');
    return padLeft(widen(digits), width);
}

std::u16string strZero(double value, int width, int decimals)
{
    std::u16string out = str(value, width, decimals);
    std::size_t firstNonBlank = out.find_first_not_of(u' ');
    // An all-blank or overflowed result is returned as it stands.
    if (firstNonBlank == std::u16string::npos || out[firstNonBlank] == u'*')
        return out;
    // Leading blanks become zeros and a "-" moves to the first column: -5 in width 5 is "   -5"
    // from str and becomes "-0005".
    bool negative = out[firstNonBlank] == u'-';
    for (std::size_t i = 0; i < firstNonBlank; ++i)
        out[i] = u'0';
    if (negative) {
        out[firstNonBlank] = u'0';
        out[0] = u'-';
    }
    return out;
}

} // namespace text
