// The PDF export of a text-mode report: one A4 portrait page (595 x 842 points) per report page,
// an empty first line in Courier-Bold 15 points 15 points below the top position 800, then the
// page's rows in Courier 11 points, 11 points apart, 10 points from the left edge (the first page
// from its empty row 0, later pages from row 1, as the rows read back from the text); a page that
// would run below the bottom limit (1 point) continues on a new page. The text is written in code
// page 1252, the encoding of the standard fonts, so accented letters show as themselves. The
// document carries "MOLU" as author, subject and keywords and the creation time; its title,
// producer and creator are empty.
//
// The pages are taken one by one as the report makes them; the file is written whole or not at all
// by save(), whose result is empty on success, else a message.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace reports {

class PdfDocument;

class ReportPdf {
  public:
    ReportPdf();
    ~ReportPdf();
    ReportPdf(const ReportPdf &) = delete;
    ReportPdf &operator=(const ReportPdf &) = delete;

    // The next page of the report, its rows from row 0.
    void addPage(const QStringList &lines);
    QString save(const QString &fileName);

  private:
    std::unique_ptr<PdfDocument> doc_;
    bool first_ = true;
};

} // namespace reports
