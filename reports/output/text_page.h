// One finished page of a text-mode report, as the printer got it and as a reader sees it.
//   bytes  exactly what was written for the page: CR LF before each row, the lines in CP850, a lone
//          CR before an overprinted line, the form feed at the end.
//   lines  the page's rows as text, row 0 first; an overprinted row is merged into one line (a blank
//          of the later text leaves the earlier character visible), as a printer would show it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace reports {

struct TextPage {
    QByteArray bytes;
    QStringList lines;
};

using TextPages = QList<TextPage>;

} // namespace reports
