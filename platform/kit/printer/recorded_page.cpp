/*
 * Records and replays printed pages. PageMetrics ties a page layout to a device resolution, and
 * RecordedPage plays its operations onto a painter scaled from that resolution and measures how
 * far they reach. fitScale uses that reach to shrink a page onto a smaller printable area.
 */
#include "platform/kit/printer/recorded_page.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {
// Merges the lambdas given to it into one visitor, so std::visit picks a handler per DrawOp
// alternative; the deduction guide below lets Overloaded{...} be written without template
// arguments.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

QPageLayout defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

QString paperName(const QPageLayout &paper)
{
    const bool landscape = paper.orientation() == QPageLayout::Landscape;
    return paper.pageSize().name() + (landscape ? QStringLiteral(", paisagem") : QStringLiteral(", retrato"));
}

PageMetrics PageMetrics::fromLayout(const QPageLayout &layout, int dpiX, int dpiY)
{
    PageMetrics m;
    m.dpiX = dpiX;
    m.dpiY = dpiY;
    m.layout = layout;
    const QRectF mm = layout.paintRect(QPageLayout::Millimeter);
    m.pageMm = mm.size();
    // The printable area in pixels is mm × dpi / 25.4, truncated: A4 portrait with 5 mm margins is
    // 200 by 287 mm, which at 600 dpi is 4724 by 6779 pixels.
    m.pagePixels = QSize(int(mm.width() * dpiX / 25.4), int(mm.height() * dpiY / 25.4));
    return m;
}

QPageLayout PageMetrics::paper() const { return layout.isValid() ? layout : defaultPageLayout(); }

void RecordedPage::play(QPainter &painter, const PageMetrics &metrics, double deviceDpiX, double deviceDpiY) const
{
    painter.save();
    // Operations are in recording pixels, so a page recorded at 600 dpi and played on a 96 dpi
    // screen is scaled by 0.16. save and restore leave the caller's painter as it was.
    painter.scale(deviceDpiX / metrics.dpiX, deviceDpiY / metrics.dpiY);
    for (const DrawOp &op : ops) {
        std::visit(Overloaded{
                       [&](const TextOp &t) {
                           painter.setFont(t.font);
                           painter.setPen(t.color);
                           const QFontMetricsF fm(t.font);
                           // drawText at a point puts the baseline there, so the ascent is added
                           // to turn the cell's top-left into a baseline.
                           painter.drawText(QPointF(t.topLeft.x(), t.topLeft.y() + fm.ascent()), t.text);
                       },
                       [&](const LineOp &l) {
                           QPen pen(l.color);
                           pen.setWidthF(l.width);
                           // Flat caps end a line exactly at its end points.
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

QSizeF RecordedPage::extent() const
{
    // Starting at 0 measures from the printable area's top-left, so the result is never negative,
    // nothing drawn above or left of it counts, and an empty page gives 0 by 0.
    double right = 0, bottom = 0;
    const auto reach = [&](const QRectF &r) {
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    };
    for (const DrawOp &op : ops) {
        std::visit(Overloaded{
                       [&](const TextOp &t) {
                           const QFontMetricsF fm(t.font);
                           QStringView ink(t.text);
                           // Trailing blanks are dropped, so "Total   " reaches only as far as
                           // "Total".
                           while (!ink.isEmpty() && ink.back().isSpace())
                               ink.chop(1);
                           reach(QRectF(t.topLeft, QSizeF(fm.horizontalAdvance(ink.toString()), fm.height())));
                       },
                       [&](const LineOp &l) {
                           // A line's box grows by half its width on every side: a 4-pixel
                           // horizontal line at y 100 reaches down to 102.
                           const double half = l.width / 2;
                           reach(QRectF(l.line.p1(), l.line.p2()).normalized().adjusted(-half, -half, half, half));
                       },
                       [&](const FillOp &f) { reach(f.rect.normalized()); },
                       [&](const ImageOp &i) { reach(i.rect.normalized()); },
                   },
                   op);
    }
    return QSizeF(right, bottom);
}

double fitScale(const RecordedPage &page, const PageMetrics &recorded, const QSizeF &roomMm)
{
    // Without a fitExtent the page keeps its size whatever the paper.
    if (recorded.fitExtent.isEmpty())
        return 1;
    // Every page is taken to cover at least fitExtent, so all pages of a document share one scale
    // unless one of them draws further.
    const QSizeF drawn = page.extent().expandedTo(recorded.fitExtent);
    const double widthMm = drawn.width() * 25.4 / recorded.dpiX, heightMm = drawn.height() * 25.4 / recorded.dpiY;
    double scale = 1;
    // Only a dimension that overflows shrinks the page, and a room of 0 or less is ignored; the
    // smaller ratio wins, keeping proportions. Drawing 4800 px wide at 600 dpi is 203.2 mm, so a
    // room 200 mm wide gives about 0.984.
    if (roomMm.width() > 0 && widthMm > roomMm.width())
        scale = std::min(scale, roomMm.width() / widthMm);
    if (roomMm.height() > 0 && heightMm > roomMm.height())
        scale = std::min(scale, roomMm.height() / heightMm);
    return scale;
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
