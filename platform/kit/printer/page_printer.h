// The page printer: a document drawn page by page in device pixels of the current printer
// (printer_choice.h), recorded (recorded_document.h) and sent out when the document ends:
// into the kit's print preview (which can print), straight to the printer, or - with no printer
// installed - into a PDF file whose path endDocument returns.
// Coordinates start at the top-left corner of the printable area; a text goes by the top-left
// corner of its cell. Drawing while no page is open opens one, so nothing drawn is lost.
// One printer object serves a document from its start to its preview or print: every new one asks
// the print system (CUPS) again, which costs a noticeable time per report on a desktop.
// Tests look at document() or answer the preview through setPreviewSeam.
#pragma once

#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/printer/recorded_document.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace kit {

struct PrintOutcome {
    bool sent = false; // previewed, printed or written
    QString pdfPath;   // the PDF file written, when the document went to one
};

class PagePrinter {
  public:
    PagePrinter();
    ~PagePrinter();
    PagePrinter(const PagePrinter &) = delete;
    PagePrinter &operator=(const PagePrinter &) = delete;

    // Starts a document on the current printer; its metrics are taken now.
    void beginDocument(const QString &name, bool preview, QWidget *parent = nullptr);
    void beginPage();
    void endPage();
    // Ends an open page, then previews (modal), prints or writes the PDF file.
    PrintOutcome endDocument();

    // device figures of the current printer's printable area
    int pixelsPerInchX() const { return doc_.metrics.dpiX; }
    int pixelsPerInchY() const { return doc_.metrics.dpiY; }
    QSize pageSizePixels() const { return doc_.metrics.pagePixels; }
    QSizeF pageSizeMm() const { return doc_.metrics.pageMm; }

    // A font for this device: face ("ARIAL", "COURIER NEW" ...), average character width in pixels
    // (0 = natural), height in points, weight (400 normal, 700 bold).
    QFont font(const QString &face, int width, double heightPoints, int weight = 400) const;

    void text(double x, double y, const QString &text, const QFont &font, const QColor &color = Qt::black);
    double textWidth(const QString &text, const QFont &font) const;
    void line(double x1, double y1, double x2, double y2, const QColor &color = Qt::black, double width = 1);
    void fillRect(const QRectF &rect, const QColor &color);
    // The bitmap file scaled into rect; false (nothing drawn) when the file cannot be read.
    bool bitmap(const QString &file, const QRectF &rect);

    const RecordedDocument &document() const { return doc_; }
    int pageCount() const { return int(doc_.pages.size()); }

    // When set, the preview calls this with the ready dialog instead of running it (tests).
    using PreviewSeam = std::function<void(QPrintPreviewDialog &)>;
    static void setPreviewSeam(PreviewSeam seam);
    // Folder of the PDF files written when no printer is installed (default: "pdf" in the
    // current folder, created when missing).
    static void setFallbackPdfFolder(const QString &folder);

  private:
    RecordedPage &page();
    PrintOutcome preview();
    PrintOutcome print();
    // The printer set up for the current printer choice; made again only when the choice changed.
    QPrinter &printer();

    std::unique_ptr<QPrinter> printer_;
    PrinterChoice printerChoice_;
    bool onPrinter_ = false;
    RecordedDocument doc_;
    bool preview_ = false;
    bool pageOpen_ = false;
    QWidget *parent_ = nullptr;
};

// A free file name in folder for a document called name: unsafe characters replaced, a number
// added when the file exists.
QString fallbackPdfPath(const QString &folder, const QString &name);

} // namespace kit
