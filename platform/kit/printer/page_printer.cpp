#include "platform/kit/printer/page_printer.h"

#include "platform/kit/printer/device_font.h"
#include "platform/kit/printer/device_sink.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_spool.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/printer/spool_sink.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
PagePrinter::PreviewSeam &previewSeam()
{
    static PagePrinter::PreviewSeam seam;
    return seam;
}
QString &fallbackFolder()
{
    static QString folder;
    return folder;
}

// A new PDF file for a document when the print system has no printer, in the fallback folder
// (created when missing).
QString fallbackPdfFor(const QString &name)
{
    const QString folder =
        fallbackFolder().isEmpty() ? QDir::current().filePath(QStringLiteral("pdf")) : fallbackFolder();
    QDir().mkpath(folder);
    return fallbackPdfPath(folder, name);
}

// The sink of a document the print system cannot take: it keeps no page and says why.
class RefusingSink : public PageSink {
  public:
    explicit RefusingSink(QString problem) : problem_(std::move(problem)) {}
    void addPage(const RecordedPage &) override {}
    QString finish() override { return problem_; }

  private:
    QString problem_;
};

PageMetrics metricsOf(const PrinterSetup &setup) { return PageMetrics::fromLayout(setup.layout, setup.dpi, setup.dpi); }

// A font sized in points (not made by font()) gets its size in this device's pixels, so that it
// plays back at the same size on any device.
QFont inDevicePixels(QFont font, int dpiY)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * dpiY / 72.0))));
    return font;
}
} // namespace

void PagePrinter::setPreviewSeam(PreviewSeam seam) { previewSeam() = std::move(seam); }
void PagePrinter::setFallbackPdfFolder(const QString &folder) { fallbackFolder() = folder; }

QString fallbackPdfPath(const QString &folder, const QString &name)
{
    QString base;
    for (const QChar c : name.trimmed())
        base += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : QChar(u'_');
    if (base.trimmed().isEmpty())
        base = QStringLiteral("documento");
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

PagePrinter::PagePrinter() { metrics_ = metricsOf(printer()); }

PagePrinter::~PagePrinter() = default;

const PrinterSetup &PagePrinter::printer()
{
    if (!setup_ || printerChoice_ != currentPrinter()) {
        printerChoice_ = currentPrinter();
        setup_ = setUpPrinter(printerChoice_);
    }
    return *setup_;
}

void PagePrinter::beginDocument(const QString &name, bool preview, QWidget *parent)
{
    const PrinterSetup &target = printer();
    // A document left unfinished goes: its spool, or its print job.
    sink_.reset();
    spool_.reset();
    name_ = name;
    metrics_ = metricsOf(target);
    preview_ = preview;
    parent_ = parent;
    page_ = RecordedPage{};
    pageOpen_ = false;
    pagesEnded_ = 0;
    pdfPath_.clear();
    bitmapFile_.clear();
    bitmap_ = QImage();
}

void PagePrinter::fitToPaper(const QSizeF &extent) { metrics_.fitExtent = extent; }

void PagePrinter::beginPage()
{
    if (pageOpen_)
        endPage();
    pageOpen_ = true;
}

PageSink &PagePrinter::printSink()
{
    if (preview_) {
        if (!spool_)
            spool_ = std::make_unique<PageSpool>(metrics_);
        return *spool_;
    }
    if (!sink_) {
        const PrinterSetup &target = printer();
        const PrinterChoice choice = currentPrinter();
        if (!choice.pdfFile.isEmpty()) {
            pdfPath_ = choice.pdfFile;
        } else if (target.service.answer == PrintService::Failed) {
            // The print system did not answer when the printer was set up: nothing goes to it,
            // and no PDF file stands in for the printer.
            sink_ = std::make_unique<RefusingSink>(target.service.problem);
        } else if (target.onPrinter || !choice.printerName.isEmpty()) {
            // A chosen printer goes on being the job's, gone or not: the print system refuses a
            // job for a printer it no longer has, and nothing is printed elsewhere.
            sink_ = spoolSink(choice.printerName.isEmpty() ? target.printerName : choice.printerName);
        } else if (target.service.answer == PrintService::HasPrinter) {
            sink_ = spoolSink({}); // the print system's default printer
        } else {
            // Only a print system that answered that it has no printer sends a document with no
            // printer chosen to a PDF file.
            pdfPath_ = fallbackPdfFor(name_);
        }
        if (!sink_)
            sink_ = std::make_unique<DeviceSink>(pdfPath_, name_, metrics_);
    }
    return *sink_;
}

std::unique_ptr<PageSink> PagePrinter::spoolSink(const QString &destination) const
{
    SpoolOptions options = currentPrinter().job;
    options.destination = destination;
    options.title = name_;
    options.media = metrics_.layout.pageSize().key();
    options.landscape = metrics_.layout.orientation() == QPageLayout::Landscape;
    return std::make_unique<SpoolSink>(options, metrics_);
}

void PagePrinter::endPage()
{
    if (!pageOpen_)
        return;
    printSink().addPage(page_);
    // The operations go, their room stays for the next page.
    page_.ops.clear();
    pageOpen_ = false;
    ++pagesEnded_;
}

RecordedPage &PagePrinter::current()
{
    if (!pageOpen_)
        beginPage();
    return page_;
}

RecordedPage PagePrinter::page(int index) const
{
    if (pageOpen_ && index == pagesEnded_)
        return page_;
    return spool_ ? spool_->page(index) : RecordedPage{};
}

QFont PagePrinter::font(const QString &face, int width, double heightPoints, int weight) const
{
    return deviceFont(face, width, heightPoints, weight, metrics_.dpiY);
}

void PagePrinter::text(double x, double y, const QString &text, const QFont &font, const QColor &color)
{
    current().ops.append(TextOp{QPointF(x, y), text, inDevicePixels(font, metrics_.dpiY), color});
}

double PagePrinter::textWidth(const QString &text, const QFont &font) const
{
    return QFontMetricsF(inDevicePixels(font, metrics_.dpiY)).horizontalAdvance(text);
}

void PagePrinter::line(double x1, double y1, double x2, double y2, const QColor &color, double width)
{
    current().ops.append(LineOp{QLineF(x1, y1, x2, y2), color, width});
}

void PagePrinter::fillRect(const QRectF &rect, const QColor &color) { current().ops.append(FillOp{rect, color}); }

bool PagePrinter::bitmap(const QString &file, const QRectF &rect)
{
    if (file != bitmapFile_ || bitmap_.isNull()) {
        QImageReader reader(file);
        bitmapFile_ = file;
        bitmap_ = reader.read();
    }
    if (bitmap_.isNull())
        return false;
    current().ops.append(ImageOp{rect, bitmap_});
    return true;
}

PrintOutcome PagePrinter::endDocument()
{
    endPage();
    if (preview_)
        return preview();
    // A document without a page still gives its sheet, as a printer would.
    const QString problem = printSink().finish();
    const bool mayHavePrinted = sink_ && sink_->mayHavePrinted();
    sink_.reset();
    if (!problem.isEmpty())
        return PrintOutcome{false, {}, problem, mayHavePrinted};
    return PrintOutcome{true, pdfPath_, {}};
}

PrintOutcome PagePrinter::preview()
{
    printSink(); // a document without a page still shows its sheet
    const std::unique_ptr<PageSpool> spool = std::move(spool_);
    const QString problem = spool->finish();
    if (!problem.isEmpty())
        return PrintOutcome{false, {}, problem};
    PagePreview preview(*spool, name_, parent_);
    preview.run(previewSeam());
    return PrintOutcome{true, {}, {}};
}

} // namespace kit
