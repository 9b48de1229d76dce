#include "reports/labels/label_sheet.h"

#include "reports/labels/ean13.h"
#include "reports/labels/label_layout.h"

#include "platform/kit/printer/page_printer.h"

namespace reports::labels {

namespace {

constexpr int kBold = 700;

// The queue as one label after another.
QList<const QueuedLabel *> oneByOne(const QList<QueuedLabel> &queue)
{
    QList<const QueuedLabel *> labels;
    for (const QueuedLabel &row : queue)
        for (int i = 0; i < row.quantity; ++i)
            labels.append(&row);
    return labels;
}

} // namespace

int drawLabelSheets(kit::PagePrinter &printer, const QList<QueuedLabel> &queue, const LabelSheet &sheet)
{
    const QList<const QueuedLabel *> labels = oneByOne(queue);
    const SheetRun run = runLabels(int(labels.size()), sheet.rows, sheet.columns, sheet.startRow, sheet.startColumn);
    const LabelGeometry *g = sheet.geometry;
    const int drawn = g ? int(run.labels.size()) : 0;
    const QFont descriptionFont = printer.font(QString::fromUtf16(descriptionFace), 0, descriptionPoints, kBold);
    const QFont priceFont =
        g && g->price ? printer.font(QString::fromUtf16(g->price->face), 0, g->price->points, kBold) : QFont();
    const SheetScale scale = sheetScale(printer.pixelsPerInchX(), printer.pixelsPerInchY());

    int page = -1;
    for (int i = 0; i < drawn; ++i) {
        const LabelSlot &slot = run.labels.at(i);
        for (; page < slot.page; ++page) {
            if (page >= 0)
                printer.endPage();
            printer.beginPage();
        }
        const QueuedLabel &label = *labels.at(i);
        const LabelPlacement at = placeLabel(*g, scale, sheet.leftCm, sheet.topCm, slot.row, slot.column);
        if (g->descriptionWidth > 0)
            printer.text(at.description.x(), at.description.y(),
                         labelDescription(label.description, g->descriptionWidth), descriptionFont);
        EAN13(at.symbol.y(), at.symbol.x(), label.barcode, printer, 0, true, g->moduleCm, g->barHeightCm, true);
        if (g->price)
            printer.text(at.price.x(), at.price.y(), labelPriceText(label.price, g->price->width), priceFont);
    }
    if (page < 0)
        printer.beginPage(); // nothing fits from this start: the empty sheet still goes out
    printer.endPage();
    return drawn;
}

} // namespace reports::labels
