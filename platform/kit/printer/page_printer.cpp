#include "platform/kit/printer/page_printer.h"

#include "platform/kit/printer/device_font.h"
#include "platform/kit/printer/printer_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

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

PageMetrics metricsOf(QPrinter &printer)
{
    const int dpi = printer.resolution();
    return PageMetrics::fromLayout(printer.pageLayout(), dpi, dpi);
}

// A font sized in points (not made by font()) gets its size in this device's pixels, so that it
// plays back at the same size on any device.
QFont inDevicePixels(QFont font, int dpiY)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * dpiY / 72.0))));
    return font;
}

bool play(const RecordedDocument &doc, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    doc.playAll(painter, printer, printer.resolution(), printer.resolution());
    return painter.end();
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

PagePrinter::PagePrinter() { doc_.metrics = metricsOf(printer()); }

PagePrinter::~PagePrinter() = default;

QPrinter &PagePrinter::printer()
{
    if (!printer_ || printerChoice_ != currentPrinter()) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printerChoice_ = currentPrinter();
        onPrinter_ = configurePrinter(*printer_);
    }
    return *printer_;
}

void PagePrinter::beginDocument(const QString &name, bool preview, QWidget *parent)
{
    QPrinter &target = printer();
    doc_ = RecordedDocument{};
    doc_.name = name;
    doc_.metrics = metricsOf(target);
    preview_ = preview;
    parent_ = parent;
    pageOpen_ = false;
}

void PagePrinter::beginPage()
{
    doc_.pages.append(RecordedPage{});
    pageOpen_ = true;
}

void PagePrinter::endPage() { pageOpen_ = false; }

RecordedPage &PagePrinter::page()
{
    if (!pageOpen_)
        beginPage();
    return doc_.pages.last();
}

QFont PagePrinter::font(const QString &face, int width, double heightPoints, int weight) const
{
    return deviceFont(face, width, heightPoints, weight, doc_.metrics.dpiY);
}

void PagePrinter::text(double x, double y, const QString &text, const QFont &font, const QColor &color)
{
    page().ops.append(TextOp{QPointF(x, y), text, inDevicePixels(font, doc_.metrics.dpiY), color});
}

double PagePrinter::textWidth(const QString &text, const QFont &font) const
{
    return QFontMetricsF(inDevicePixels(font, doc_.metrics.dpiY)).horizontalAdvance(text);
}

void PagePrinter::line(double x1, double y1, double x2, double y2, const QColor &color, double width)
{
    page().ops.append(LineOp{QLineF(x1, y1, x2, y2), color, width});
}

void PagePrinter::fillRect(const QRectF &rect, const QColor &color) { page().ops.append(FillOp{rect, color}); }

bool PagePrinter::bitmap(const QString &file, const QRectF &rect)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    page().ops.append(ImageOp{rect, image});
    return true;
}

PrintOutcome PagePrinter::endDocument()
{
    pageOpen_ = false;
    return preview_ ? preview() : print();
}

PrintOutcome PagePrinter::preview()
{
    QPrinter &printer = this->printer();
    printer.setDocName(doc_.name);
    printer.setPageLayout(doc_.metrics.layout);
    QPrintPreviewDialog dialog(&printer, parent_);
    dialog.setWindowTitle(doc_.name);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *target) {
        QPainter painter;
        if (!painter.begin(target))
            return;
        doc_.playAll(painter, *target, target->resolution(), target->resolution());
    });
    // Maximized at the page's width, which can be read, rather than a whole page in a small window.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    if (QAction *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    if (previewSeam())
        previewSeam()(dialog);
    else
        dialog.exec();
    return PrintOutcome{true, {}};
}

PrintOutcome PagePrinter::print()
{
    QPrinter &printer = this->printer();
    printer.setDocName(doc_.name);
    if (onPrinter_) {
        printer.setPageLayout(doc_.metrics.layout);
        return PrintOutcome{play(doc_, printer), {}};
    }
    QString path = currentPrinter().pdfFile;
    if (path.isEmpty()) {
        const QString folder =
            fallbackFolder().isEmpty() ? QDir::current().filePath(QStringLiteral("pdf")) : fallbackFolder();
        QDir().mkpath(folder);
        path = fallbackPdfPath(folder, doc_.name);
    }
    if (!doc_.writePdf(path))
        return PrintOutcome{false, {}};
    return PrintOutcome{true, path};
}

} // namespace kit
