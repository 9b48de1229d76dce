#include "platform/kit/printer/recorded_document.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kit {

namespace {
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

QPageLayout defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

PageMetrics PageMetrics::fromLayout(const QPageLayout &layout, int dpiX, int dpiY)
{
    PageMetrics m;
    m.dpiX = dpiX;
    m.dpiY = dpiY;
    m.layout = layout;
    const QRectF mm = layout.paintRect(QPageLayout::Millimeter);
    m.pageMm = mm.size();
    m.pagePixels = QSize(int(mm.width() * dpiX / 25.4), int(mm.height() * dpiY / 25.4));
    return m;
}

void RecordedDocument::playPage(QPainter &painter, int page, double deviceDpiX, double deviceDpiY) const
{
    if (page < 0 || page >= pages.size())
        return;
    painter.save();
    painter.scale(deviceDpiX / metrics.dpiX, deviceDpiY / metrics.dpiY);
    for (const DrawOp &op : pages[page].ops) {
        std::visit(Overloaded{
                       [&](const TextOp &t) {
                           painter.setFont(t.font);
                           painter.setPen(t.color);
                           const QFontMetricsF fm(t.font);
                           painter.drawText(QPointF(t.topLeft.x(), t.topLeft.y() + fm.ascent()), t.text);
                       },
                       [&](const LineOp &l) {
                           QPen pen(l.color);
                           pen.setWidthF(l.width);
                           pen.setCapStyle(Qt::FlatCap);
                           painter.setPen(pen);
                           painter.drawLine(l.line);
                       },
                       [&](const FillOp &f) { painter.fillRect(f.rect, f.color); },
                       [&](const ImageOp &i) { painter.drawImage(i.rect, i.image); },
                   },
                   op);
    }
    painter.restore();
}

void RecordedDocument::playAll(QPainter &painter, QPagedPaintDevice &device, double deviceDpiX, double deviceDpiY) const
{
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        playPage(painter, p, deviceDpiX, deviceDpiY);
    }
}

bool RecordedDocument::writePdf(const QString &path) const
{
    QPdfWriter writer(path);
    writer.setResolution(metrics.dpiX);
    writer.setTitle(name);
    writer.setPageLayout(metrics.layout.isValid() ? metrics.layout : defaultPageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    playAll(painter, writer, writer.resolution(), writer.resolution());
    return painter.end();
}

QStringList RecordedDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pages.size())
        return texts;
    for (const DrawOp &op : pages[page].ops)
        if (const auto *t = std::get_if<TextOp>(&op))
            texts << t->text;
    return texts;
}

} // namespace kit
