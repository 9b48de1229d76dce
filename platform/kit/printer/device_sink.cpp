#include "platform/kit/printer/device_sink.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>

namespace kit {

DeviceSink::DeviceSink(const QString &pdfPath, const QString &title, const PageMetrics &metrics)
    : pdf_(std::make_unique<QPdfWriter>(pdfPath)), pdfPath_(pdfPath), dpiX_(metrics.dpiX), dpiY_(metrics.dpiX),
      metrics_(metrics), what_(QDir::toNativeSeparators(pdfPath))
{
    setUp(title);
}

DeviceSink::DeviceSink(QIODevice &output, const QString &what, const QString &title, const PageMetrics &metrics)
    : pdf_(std::make_unique<QPdfWriter>(&output)), dpiX_(metrics.dpiX), dpiY_(metrics.dpiX), metrics_(metrics),
      what_(what)
{
    setUp(title);
}

void DeviceSink::setUp(const QString &title)
{
    pdf_->setResolution(metrics_.dpiX);
    pdf_->setTitle(title);
    pdf_->setPageLayout(metrics_.paper());
}

DeviceSink::~DeviceSink()
{
    if (finished_ || !painter_.isActive())
        return;
    painter_.end();
    pdf_.reset();
    if (!pdfPath_.isEmpty())
        QFile::remove(pdfPath_);
}

bool DeviceSink::open()
{
    if (started_)
        return problem_.isEmpty();
    started_ = true;
    if (!painter_.begin(pdf_.get()))
        problem_ = QStringLiteral("Não foi possível abrir %1.").arg(what_);
    return problem_.isEmpty();
}

void DeviceSink::addPage(const RecordedPage &page)
{
    const bool first = !started_;
    if (!open())
        return;
    if (!first && !pdf_->newPage()) {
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
