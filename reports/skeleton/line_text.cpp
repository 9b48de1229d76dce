#include "reports/skeleton/line_text.h"

#include "platform/text/codepage.h"
#include "platform/text/date.h"

namespace reports::skeleton {

namespace {

// Room for `count` more characters at the end of `line`; their first one.
char16_t *grow(QString &line, qsizetype count)
{
    const qsizetype at = line.size();
    line.resize(at + count);
    return reinterpret_cast<char16_t *>(line.data()) + at;
}

} // namespace

void appendBytes(QString &line, std::string_view bytes)
{
    char16_t *out = grow(line, qsizetype(bytes.size()));
    for (const char byte : bytes)
        *out++ = text::cp1252ToUnicode(static_cast<unsigned char>(byte));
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

void DateText::append(QString &line, std::string_view key)
{
    if (key != key_) {
        const std::u16string shown = text::Date::fromKey(key).toText();
        key_.assign(key);
        std::copy_n(shown.begin(), text_.size(), text_.begin());
    }
    std::copy(text_.begin(), text_.end(), grow(line, qsizetype(text_.size())));
}

} // namespace reports::skeleton
