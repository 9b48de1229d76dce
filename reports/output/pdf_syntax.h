// The pieces of PDF syntax the report PDF writes as text.
//   appendPdfLiteral  a literal string of the given bytes, put at the end of out: "(", ")" and "\"
//                     escaped, every byte outside printable ASCII as a three-digit octal escape,
//                     so the string survives any treatment of line ends and reads the same in
//                     any editor
//   pdfDate           a date of the document information, local time with its offset from UTC
//                     ("D:20250131142005-03'00'", "Z" at UTC)
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <string_view>

namespace reports {

void appendPdfLiteral(QByteArray &out, std::string_view bytes);
QByteArray pdfDate(const QDateTime &time);

} // namespace reports
