// The PDF export of a text-mode report: one A4 portrait page (595 x 842 points) per report page,
// an empty first line in Courier-Bold 15 points 15 points below the top position 800, then the
// page's rows in Courier 11 points, 11 points apart, 10 points from the left edge (the first page
// from its empty row 0, later pages from row 1, as the rows read back from the text); a page that
// would run below the bottom limit (1 point) continues on a new page. The text is written in code
// page 1252, the encoding of the standard fonts (WinAnsiEncoding, not embedded), so accented
// letters show as themselves. The document carries "MOLU" as author, subject and keywords and the
// creation time; its title, producer and creator are empty.
//
// Each page is written to a temporary file beside the chosen file as the report makes it, so a
// report of any length holds one page; save() ends the document and puts the file in place whole,
// or leaves the chosen file as it was and no temporary file behind (pdf_object_file.h). Its result
// is empty on success, else a message (a file that cannot be created is told there too).
#pragma once

#include "reports/output/pdf_object_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace reports {

class ReportPdf {
  public:
    explicit ReportPdf(const QString &fileName);
    ReportPdf(const ReportPdf &) = delete;
    ReportPdf &operator=(const ReportPdf &) = delete;

    // The next page of the report, its rows from row 0.
    void addPage(const QStringList &lines);
    QString save();

  private:
    void beginPage();
    void endPage();

    PdfObjectFile file_;
    int catalog_, pageTree_, info_, resources_;
    std::vector<int> pages_; // the page objects, in order
    QByteArray content_;     // the page being made; reused
    bool first_ = true;
};

} // namespace reports
