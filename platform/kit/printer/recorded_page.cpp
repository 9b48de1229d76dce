#include "platform/kit/printer/recorded_page.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>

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

QPageLayout PageMetrics::paper() const { return layout.isValid() ? layout : defaultPageLayout(); }

void RecordedPage::play(QPainter &painter, const PageMetrics &metrics, double deviceDpiX, double deviceDpiY) const
{
    painter.save();
    painter.scale(deviceDpiX / metrics.dpiX, deviceDpiY / metrics.dpiY);
    for (const DrawOp &op : ops) {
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

QStringList RecordedPage::texts() const
{
    QStringList out;
    for (const DrawOp &op : ops)
        if (const auto *t = std::get_if<TextOp>(&op))
            out << t->text;
    return out;
}

} // namespace kit
