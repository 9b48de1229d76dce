/*
 * Appends a report row's columns straight into one reused QString: each function grows the string
 * by the exact width it adds, through grow, and writes the characters into that new tail through a
 * raw pointer. DateText keeps the text of the last key it converted.
 */
#include "reports/skeleton/line_text.h"

#include "platform/text/codepage.h"
#include "platform/text/date.h"

#include <cstring>

namespace reports::skeleton {

namespace {

// Room for `count` more characters at the end of `line`; their first one.
char16_t *grow(QString &line, qsizetype count)
{
    const qsizetype at = line.size();
    // The returned pointer is valid only until line is resized again, so every caller fills its
    // tail before appending anything else.
    line.resize(at + count);
    return reinterpret_cast<char16_t *>(line.data()) + at;
}

} // namespace

void appendBytes(QString &line, std::string_view bytes)
{
    char16_t *out = grow(line, qsizetype(bytes.size()));
    for (const char byte : bytes) {
        // One character per byte, so the tail grown by bytes.size() is filled exactly; bytes of
        // 0x80 and above go through the CP1252 table.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b < 0x80 ? char16_t(b) : text::cp1252ToUnicode(b);
    }
}

void appendBlanks(QString &line, qsizetype count)
{
    if (count > 0)
        line.resize(line.size() + count, u' ');
}

void appendNumber(QString &line, double value, const text::NumberPicture &picture)
{
    if (picture.width() == 0) {
        line += QStringView(picture.format(value));
        return;
    }
    picture.formatInto(value, grow(line, qsizetype(picture.width())));
}

void appendNumber(QString &line, const text::Decimal &value, const text::NumberPicture &picture)
{
    if (picture.width() == 0) {
        line += QStringView(picture.format(value));
        return;
    }
    picture.formatInto(value, grow(line, qsizetype(picture.width())));
}

bool appendNumber(QString &line, const text::DecimalText &number, const text::NumberPicture &picture)
{
    const qsizetype at = line.size();
    if (picture.formatInto(number, grow(line, qsizetype(picture.width()))))
        return true;
    // formatInto returned false, so the reserved tail is cut back to `at` and the line is left as
    // it was.
    line.resize(at);
    return false;
}

void DateText::append(QString &line, std::string_view key)
{
    if (!sameBytes(key, key_)) {
        const std::u16string shown = text::Date::fromKey(key).toText();
        key_.assign(key);
        std::copy_n(shown.begin(), text_.size(), text_.begin());
    }
    // A copy of a known size, made in place rather than by a call.
    std::memcpy(grow(line, qsizetype(text_.size())), text_.data(), sizeof text_);
}

} // namespace reports::skeleton
