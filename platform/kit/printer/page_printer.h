// The page printer: a document drawn page by page in device pixels of the current printer
// (printer_choice.h). Only the page being drawn is held in memory: each finished page goes at once
// to the document's sink (page_source.h). A document for the preview keeps its pages in a spool on
// disk and shows them in the kit's preview (page_preview.h), which can print, when it ends; a
// document for the printer writes each page into a spool file that endDocument hands to the print
// system (spool_sink.h), and it is sent only when the print system accepted the job. The print
// system is asked when the printer is set up, with a bounded wait (printer_choice.h): when no
// printer was chosen and it answers that it has none, the pages go into a PDF file whose path
// endDocument returns; one that does not answer is told by endDocument, nothing written, while a
// document for the preview is laid out on the paper chosen (or the default one) all the same.
// The pages of a document that may be scaled (fitToPaper) go onto the paper scaled down wherever
// they would not fit its printable area, in print and in the preview alike; the others keep
// their size.
// Coordinates start at the top-left corner of the printable area; a text goes by the top-left
// corner of its cell. Drawing while no page is open opens one, so nothing drawn is lost.
// The printer is set up once for a document from its start to its preview or print, and again
// only when the choice of printer changed: every set-up asks the print system (CUPS) again.
// Long documents tick a ProgressBox (progress_box.h) as their pages end; the printer shows none of
// its own. Tests read the pages back with page() and answer the preview through setPreviewSeam.
#pragma once

#include "platform/kit/printer/page_source.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/printer/recorded_page.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kit {

class PagePreview;
class PageSpool;

struct PrintOutcome {
    bool sent = false; // previewed, accepted by the print system, or written
    QString pdfPath;   // the PDF file written, when the document went to one
    QString problem;   // what failed, when it was not sent
    // Not sent as far as the program knows, yet the print system may have printed it: problem
    // says which job and what to check.
    bool mayHavePrinted = false;
};

class PagePrinter {
  public:
    PagePrinter();
    ~PagePrinter();
    PagePrinter(const PagePrinter &) = delete;
    PagePrinter &operator=(const PagePrinter &) = delete;

    // Starts a document on the current printer; its metrics are taken now.
    void beginDocument(const QString &name, bool preview, QWidget *parent = nullptr);
    // The document may be scaled down to the paper: every page is taken to cover at least extent
    // (device pixels from the top-left of the printable area), and more where it draws further.
    // Given before the first page ends.
    void fitToPaper(const QSizeF &extent);
    void beginPage();
    // Ends the open page: it goes to the preview's spool or onto the printer.
    void endPage();
    // Ends an open page, then previews (modal), or finishes the print or the PDF file.
    PrintOutcome endDocument();

    // device figures of the current printer's printable area
    const PageMetrics &metrics() const { return metrics_; }
    int pixelsPerInchX() const { return metrics_.dpiX; }
    int pixelsPerInchY() const { return metrics_.dpiY; }
    QSize pageSizePixels() const { return metrics_.pagePixels; }
    QSizeF pageSizeMm() const { return metrics_.pageMm; }

    // A font for this device: face ("ARIAL", "COURIER NEW" ...), average character width in pixels
    // (0 = natural), height in points, weight (400 normal, 700 bold).
    QFont font(const QString &face, int width, double heightPoints, int weight = 400) const;

    void text(double x, double y, const QString &text, const QFont &font, const QColor &color = Qt::black);
    double textWidth(const QString &text, const QFont &font) const;
    void line(double x1, double y1, double x2, double y2, const QColor &color = Qt::black, double width = 1);
    void fillRect(const QRectF &rect, const QColor &color);
    // The bitmap file scaled into rect; false (nothing drawn) when the file cannot be read.
    bool bitmap(const QString &file, const QRectF &rect);

    // Pages of the document so far, the open one included.
    int pageCount() const { return pagesEnded_ + (pageOpen_ ? 1 : 0); }
    // Page `index` (from 0) as drawn: the open page, or an ended page of a document for the
    // preview (a page gone to the printer is not kept: it reads empty).
    RecordedPage page(int index) const;

    // When set, the preview runs this once it is shown, then closes (tests, benchmarks).
    using PreviewSeam = std::function<void(PagePreview &)>;
    static void setPreviewSeam(PreviewSeam seam);
    // Folder of the PDF files written when the print system has no printer (default: "pdf" in
    // the current folder, created when missing).
    static void setFallbackPdfFolder(const QString &folder);

  private:
    RecordedPage &current();
    PrintOutcome preview();
    // The printer set up for the current printer choice; set up again only when the choice changed.
    const PrinterSetup &printer();
    // The sink of the document (the preview's spool, or the printed document's), opened with its
    // first page.
    PageSink &printSink();
    std::unique_ptr<PageSink> spoolSink(const QString &destination) const;

    std::optional<PrinterSetup> setup_;
    PrinterChoice printerChoice_;
    QString name_;
    PageMetrics metrics_;
    bool preview_ = false;
    QWidget *parent_ = nullptr;
    RecordedPage page_; // the open page
    bool pageOpen_ = false;
    int pagesEnded_ = 0;
    std::unique_ptr<PageSpool> spool_; // a document for the preview, once it has a page
    std::unique_ptr<PageSink> sink_;   // a printed document, once it has a page
    QString pdfPath_;                  // a printed document that goes to a PDF file
    // The last bitmap file read: a logo drawn on every page is read once.
    QString bitmapFile_;
    QImage bitmap_;
};

// A free file name in folder for a document called name: unsafe characters replaced, a number
// added when the file exists.
QString fallbackPdfPath(const QString &folder, const QString &name);

} // namespace kit
