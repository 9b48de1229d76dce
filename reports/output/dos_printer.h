// TDosPrn: the text-mode page printer of the reports.
//
// It builds the current page in memory, positioned by row and column, and writes the finished page
// in one piece followed by a form feed. Output goes to a report file (REL.TXT, a text export,
// pdftemp.txt) or to the printer port of AMB_PORTA (printer_port.h), where the whole report becomes
// one raw print job, fed page by page and closed by End(). Text is converted to CP850 as it is
// written. Only the current page is held in memory.
//
// A report file is written whole (dbf/whole_file.h): under a temporary name beside it, a block of
// whole disk pages at a time (the rest at End()), so that a long report neither calls the system
// for every page nor has it fill the tail of a disk page that the next page of the report writes
// over; End() flushes it to the disk and puts it in place. A report that fails leaves the file
// of that name as it was.
//
// Failures never interrupt a report: the first one is kept (LastError non-zero, errorText()) and
// later writes are skipped; End() returns false and the caller tells the user. A report cut short
// by a failure never reaches End(): its file is not put in place and its print job is given up.
//
// A page handler set with onPage() gets every finished page with its rows as text (for the preview
// window and the PDF export), after the page has been handed to the output; the rows are built
// only then.
#pragma once

#include "platform/dbf/whole_file.h"
#include "reports/output/printer_port.h"
#include "reports/output/text_page.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace reports {

class TDosPrn {
  public:
    // A report file, in place once End() succeeds.
    static std::unique_ptr<TDosPrn> toFile(const QString &fileName);
    // The text printer of a port setting; title names the print job.
    static std::unique_ptr<TDosPrn> toPort(const QString &port, const QString &title);

    ~TDosPrn();
    TDosPrn(const TDosPrn &) = delete;
    TDosPrn &operator=(const TDosPrn &) = delete;

    void StartPage() {}
    // Ends the current page with a form feed and writes it.
    void EndPage();
    // Ends a pending page and closes the output (sends the job to a port). True when nothing failed.
    bool End();
    // Places `text` at row, column of the current page; a row above the current one starts a new page.
    void Say(int row, int col, QStringView text);
    // Bytes appended to the output as they are (pages the preview reprints).
    void Send(const QByteArray &bytes);

    int LastError = 0;
    QString cPort; // the file name or the port setting as opened
    bool lFile = true;
    // Control code lists of the printer, read by the preview window.
    QString cCompress = QStringLiteral("15");
    QString cNormal = QStringLiteral("18");
    QString cFormFeed = QStringLiteral("12");
    int nPage = 1;

    QString errorText() const { return m_error; }
    // The job of a port failed, yet the print system may have printed it (errorText() says what
    // to check).
    bool mayHavePrinted() const { return m_job && m_job->mayHavePrinted(); }
    // Bytes handed to the output so far: in a page handler, where the next page will begin.
    qint64 written() const { return m_written; }

    // Called with each finished page: its bytes and its rows (see text_page.h).
    using PageHandler = std::function<void(const QByteArray &bytes, const QStringList &lines)>;
    void onPage(PageHandler handler) { m_onPage = std::move(handler); }

  private:
    TDosPrn();
    void fail(const QString &message);
    void writeOut(const QByteArray &bytes);
    void writeFile(qsizetype count); // the first `count` pending bytes of a report file
    void SetCoors(int row, int col);
    void NewLine();
    void Write(QStringView text);

    std::optional<dbf::WholeFileWriter> m_file; // file output
    std::unique_ptr<RawPrintJob> m_job;         // port output
    QByteArray m_buffer;                        // current page
    QByteArray m_pending;                       // report file: finished pages not written yet
    QStringList m_lines;                        // current page as text, only for a page handler
    PageHandler m_onPage;
    qint64 m_written = 0;
    int m_row = 0;
    int m_col = 0;
    bool m_open = false;
    bool m_closed = false;
    QString m_error;
};

} // namespace reports
