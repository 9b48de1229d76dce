#include "platform/kit/printer/device_sink.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>

namespace kit {

DeviceSink::DeviceSink(const QString &pdfPath, const QString &title, const PageMetrics &metrics,
                       const QPageLayout &paper)
    : pdf_(std::make_unique<QPdfWriter>(pdfPath)), pdfPath_(pdfPath), dpiX_(metrics.dpiX), dpiY_(metrics.dpiX),
      metrics_(metrics), what_(QDir::toNativeSeparators(pdfPath))
{
    setUp(title, paper);
}

DeviceSink::DeviceSink(QIODevice &output, const QString &what, const QString &title, const PageMetrics &metrics,
                       const QPageLayout &paper)
    : pdf_(std::make_unique<QPdfWriter>(&output)), dpiX_(metrics.dpiX), dpiY_(metrics.dpiX), metrics_(metrics),
      what_(what)
{
    setUp(title, paper);
}

void DeviceSink::setUp(const QString &title, const QPageLayout &paper)
{
    const QPageLayout sheet = paper.isValid() ? paper : metrics_.paper();
    roomMm_ = sheet.paintRect(QPageLayout::Millimeter).size();
    pdf_->setResolution(metrics_.dpiX);
    pdf_->setTitle(title);
    pdf_->setPageLayout(sheet);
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
    const double scale = fitScale(page, metrics_, roomMm_);
    page.play(painter_, metrics_, dpiX_ * scale, dpiY_ * scale);
}

QString DeviceSink::finish()
{
    finished_ = true;
    if (open() && painter_.isActive() && !painter_.end())
        problem_ = QStringLiteral("Não foi possível gravar em %1.").arg(what_);
    return problem_;
}

} // namespace kit
