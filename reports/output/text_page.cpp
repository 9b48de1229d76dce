#include "reports/output/text_page.h"

#include "platform/text/codepage.h"

#include <array>
#include <optional>

namespace reports {

namespace {

// The character each CP850 byte stands for in a report line, or 0 where a line could not have put
// it: controls, and the bytes of characters outside Latin-1, which a page then keeps as text.
const std::array<char16_t, 256> &fromCp850()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (char16_t c = 0x20; c < 0x7F; ++c)
            t[c] = c;
        for (char16_t c = 0xA0; c <= 0xFF; ++c) {
            const std::string byte = text::toCp850(std::u16string_view(&c, 1));
            if (byte != "?")
                t[static_cast<unsigned char>(byte[0])] = c;
        }
        return t;
    }();
    return table;
}

// The page's rows read back from its bytes: rows end at CR LF, a lone CR starts the row again
// over what it holds, the form feed ends the page. Empty when a byte cannot be read back.
std::optional<QStringList> readBack(const QByteArray &bytes)
{
    const auto &table = fromCp850();
    QStringList lines;
    QString line;
    qsizetype column = 0;
    const qsizetype end = bytes.endsWith('\f') ? bytes.size() - 1 : bytes.size();
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            if (i + 1 < end && bytes[i + 1] == '\n') {
                lines.append(line);
                line.clear();
                ++i;
            }
            column = 0;
            continue;
        }
        const char16_t c = table[b];
        if (c == 0)
            return std::nullopt;
        if (column >= line.size())
            line.append(QChar(c));
        else if (c != u' ')
            line[column] = QChar(c);
        ++column;
    }
    lines.append(line);
    return lines;
}

} // namespace

TextPage::TextPage(QByteArray bytes, const QStringList &lines) : bytes_(std::move(bytes))
{
    bytes_.squeeze();
    const std::optional<QStringList> back = readBack(bytes_);
    if (!back || *back != lines)
        lines_ = lines;
}

QStringList TextPage::lines() const
{
    if (!lines_.isEmpty())
        return lines_;
    return readBack(bytes_).value_or(QStringList());
}

} // namespace reports
