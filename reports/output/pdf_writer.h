// The PDF export of a text-mode report: one A4 portrait page (595 x 842 points) per report page,
// an empty first line in Courier-Bold 15 points 15 points below the top position 800, then the
// page's rows in Courier 11 points, 11 points apart, 10 points from the left edge (the first page
// from its empty row 0, later pages from row 1, as the rows read back from the text); a page that
// would run below the bottom limit (1 point) continues on a new page. The text is written in code
// page 1252, the encoding of the standard fonts, so accented letters show as themselves. The
// document carries "MOLU" as author, subject and keywords and the creation time; its title,
// producer and creator are empty.
//
// The file is written whole or not at all; the result is empty on success, else a message.
#pragma once

#include "reports/output/text_page.h"

#include <QString>

namespace reports {

QString writeReportPdf(const QString &fileName, const TextPages &pages);

} // namespace reports
