// Building a report line in place: a row's columns appended to one QString that a report keeps and
// reuses from row to row, so that printing a row neither makes a text per column nor converts
// stored bytes through a second string.
//
//   appendBytes   CP1252 bytes of a field, as they are stored (no trimming, no padding)
//   appendBlanks  n blanks
//   appendNumber  a value under a picture, as NumberPicture::format shows it; from a number read
//                 exactly from its stored text, false (nothing appended) when only its double tells
//                 what the picture shows; an exact decimal rounded once to the picture
//   DateText      a date key ("yyyymmdd" or blanks) as dd/mm/yyyy, as text::Date shows it; the
//                 text of the last key is kept, since rows come by date or in runs of one date
#pragma once

#include "platform/text/decimal.h"
#include "platform/text/decimal_text.h"
#include "platform/text/picture.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

namespace reports::skeleton {

// Short stored values (a code, a label, a date key) compared in place, without a call per comparison.
inline bool sameBytes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void appendBytes(QString &line, std::string_view bytes);
void appendBlanks(QString &line, qsizetype count);
void appendNumber(QString &line, double value, const text::NumberPicture &picture);
bool appendNumber(QString &line, const text::DecimalText &number, const text::NumberPicture &picture);
void appendNumber(QString &line, const text::Decimal &value, const text::NumberPicture &picture);

class DateText {
  public:
    void append(QString &line, std::string_view key);

  private:
    std::string key_ = "?"; // no key is one byte long
    std::array<char16_t, 10> text_{};
};

} // namespace reports::skeleton
