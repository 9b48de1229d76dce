/*
 * Formats the bytes of PDF literal strings and document information dates for the report PDF.
 */
#include "reports/output/pdf_syntax.h"

#include <cstdlib>

namespace reports {

void appendPdfLiteral(QByteArray &out, std::string_view bytes)
{
    out += '(';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '(' || byte == ')' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            // Three octal digits from the byte's top two bits, middle three and low three: byte
            // 231 gives \347.
            const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7))};
            out.append(octal, 4);
        }
    }
    out += ')';
}

QByteArray pdfDate(const QDateTime &time)
{
    QByteArray out = "D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const int offset = time.offsetFromUtc();
    if (offset == 0)
        return out + 'Z';
    // The UTC offset in seconds becomes hours and minutes: -10800 gives 180 minutes, written
    // -03'00'.
    const int minutes = std::abs(offset) / 60;
    return out + (offset > 0 ? '+' : '-') + QByteArray::number(minutes / 60).rightJustified(2, '0') + '\'' +
           QByteArray::number(minutes % 60).rightJustified(2, '0') + '\'';
}

} // namespace reports
