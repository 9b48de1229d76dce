#include "platform/kit/printer/device_sink.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>

namespace kit {

DeviceSink::DeviceSink(QPrinter &printer, const PageMetrics &metrics)
    : printer_(&printer), device_(&printer), dpiX_(printer.resolution()), dpiY_(printer.resolution()),
      metrics_(metrics),
      what_(printer.outputFormat() == QPrinter::PdfFormat ? QDir::toNativeSeparators(printer.outputFileName())
                                                          : printer.printerName())
{
}

DeviceSink::DeviceSink(const QString &pdfPath, const QString &title, const PageMetrics &metrics)
    : pdf_(std::make_unique<QPdfWriter>(pdfPath)), pdfPath_(pdfPath), device_(pdf_.get()), dpiX_(metrics.dpiX),
      dpiY_(metrics.dpiX), metrics_(metrics), what_(QDir::toNativeSeparators(pdfPath))
{
    pdf_->setResolution(metrics.dpiX);
    pdf_->setTitle(title);
    pdf_->setPageLayout(metrics.paper());
}

DeviceSink::~DeviceSink()
{
    if (finished_ || !painter_.isActive())
        return;
    if (printer_)
        printer_->abort();
    painter_.end();
    if (pdf_) {
        pdf_.reset();
        QFile::remove(pdfPath_);
    }
}

bool DeviceSink::open()
{
    if (started_)
        return problem_.isEmpty();
    started_ = true;
    if (!painter_.begin(device_))
        problem_ = QStringLiteral("Não foi possível abrir %1.").arg(what_);
    return problem_.isEmpty();
}

void DeviceSink::addPage(const RecordedPage &page)
{
    const bool first = !started_;
    if (!open())
        return;
    if (!first && !device_->newPage()) {
        problem_ = QStringLiteral("Não foi possível gravar em %1.").arg(what_);
        return;
    }
    page.play(painter_, metrics_, dpiX_, dpiY_);
}

QString DeviceSink::finish()
{
    finished_ = true;
    if (open() && painter_.isActive() && !painter_.end())
        problem_ = QStringLiteral("Não foi possível gravar em %1.").arg(what_);
    return problem_;
}

} // namespace kit
