// One finished page of a text-mode report, as the printer got it and as a reader sees it.
//   bytes  exactly what was written for the page: CR LF before each row, the lines in CP850, a lone
//          CR before an overprinted line, the form feed at the end.
//   lines  the page's rows as text, row 0 first; an overprinted row is merged into one line (a blank
//          of the later text leaves the earlier character visible), as a printer would show it.
// A page keeps only its bytes when the lines read back from them unchanged (a report's lines are
// folded text, which CP850 holds), so the screen preview of a long report stays small; otherwise
// it keeps its lines too.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace reports {

class TextPage {
  public:
    TextPage(QByteArray bytes, const QStringList &lines);
    // A page whose lines are read back from its bytes.
    explicit TextPage(QByteArray bytes = {}) : bytes_(std::move(bytes)) {}

    const QByteArray &bytes() const { return bytes_; }
    QStringList lines() const;
    // True when the page holds its lines because its bytes do not give them back.
    bool keepsLines() const { return !lines_.isEmpty(); }

  private:
    QByteArray bytes_;
    QStringList lines_; // only when the bytes do not give them back
};

} // namespace reports
