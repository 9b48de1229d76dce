#include "reports/labels/label_sheet.h"

#include "reports/labels/ean13.h"
#include "reports/labels/label_layout.h"

#include "platform/kit/printer/page_printer.h"
#include "platform/kit/progress_box.h"

#include <algorithm>

namespace reports::labels {

namespace {

constexpr int kBold = 700;

// The bars of a symbol at a place, in device pixels: what must lie on the printable page for the
// label to be of any use.
QRectF symbolBars(const LabelGeometry &g, const kit::PageMetrics &metrics, const QPointF &at)
{
    constexpr int kModules = 95;
    return QRectF(at, QSizeF(kModules * moduleDotsAcross(metrics, g.moduleCm), dotsDown(metrics, g.barHeightCm)));
}

} // namespace

bool sheetFitsPage(const kit::PagePrinter &printer, const LabelGeometry &geometry, int rows, int columns)
{
    const SheetScale scale = sheetScale(printer.pixelsPerInchX(), printer.pixelsPerInchY());
    const LabelPlacement last = placeLabel(geometry, scale, 0, 0, std::max(1, rows), std::max(1, columns));
    const QRectF printable(QPointF(0, 0), QSizeF(printer.pageSizePixels()));
    return printable.contains(symbolBars(geometry, printer.metrics(), last.symbol));
}

int drawLabelSheets(kit::PagePrinter &printer, const QList<QueuedLabel> &queue, const LabelSheet &sheet,
                    kit::ProgressBox *progress)
{
    const LabelGeometry *g = sheet.geometry;
    qint64 left = 0; // labels still to draw
    for (const QueuedLabel &row : queue)
        left += std::max(0, row.quantity);
    const QFont descriptionFont = printer.font(QString::fromUtf16(descriptionFace), 0, descriptionPoints, kBold);
    const QFont priceFont =
        g && g->price ? printer.font(QString::fromUtf16(g->price->face), 0, g->price->points, kBold) : QFont();
    const SheetScale scale = sheetScale(printer.pixelsPerInchX(), printer.pixelsPerInchY());

    // A margin may push some columns or rows of the sheet off the printable page. Their places
    // take no label, or the labels would leave the queue unprinted: the run goes on at the next
    // place whose bars lie whole on the page. A sheet with no such place takes none at all.
    const QRectF printable(QPointF(0, 0), QSizeF(printer.pageSizePixels()));
    const auto fits = [&](const LabelSlot &slot) {
        const LabelPlacement at = placeLabel(*g, scale, sheet.leftCm, sheet.topCm, slot.row, slot.column);
        return printable.contains(symbolBars(*g, printer.metrics(), at.symbol));
    };
    SheetCursor cursor(sheet.rows, sheet.columns, sheet.startRow, sheet.startColumn);
    const auto nextPlaceThatFits = [&] {
        for (int skipped = 0; cursor.onSheet(); ++skipped) {
            if (fits(cursor.place()))
                return true;
            if (skipped >= sheet.rows * sheet.columns)
                return false;
            cursor.advance(true);
        }
        return false;
    };
    int drawn = 0;
    int page = -1;
    bool room = true;
    for (const QueuedLabel &label : queue) {
        for (int i = 0; g && room && i < label.quantity && (room = nextPlaceThatFits()); ++i) {
            const LabelSlot &slot = cursor.place();
            for (; page < slot.page; ++page) {
                if (page >= 0)
                    printer.endPage();
                printer.beginPage();
            }
            const LabelPlacement at = placeLabel(*g, scale, sheet.leftCm, sheet.topCm, slot.row, slot.column);
            if (g->descriptionWidth > 0)
                printer.text(at.description.x(), at.description.y(),
                             labelDescription(label.description, g->descriptionWidth), descriptionFont);
            EAN13(at.symbol.y(), at.symbol.x(), label.barcode, printer, 0, true, g->moduleCm, g->barHeightCm, true);
            if (g->price)
                printer.text(at.price.x(), at.price.y(), labelPriceText(label.price, g->price->width), priceFont);
            ++drawn;
            cursor.advance(--left > 0);
            if (progress)
                progress->step(page + 1);
        }
    }
    if (page < 0)
        printer.beginPage(); // nothing fits from this start: the empty sheet still goes out
    printer.endPage();
    return drawn;
}

} // namespace reports::labels
