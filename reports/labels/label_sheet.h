// The drawing of a label run on the page printer, apart from any screen or table: the queued
// labels (each row's quantity, oldest row first) laid out on the sheets of one model from the
// start position (label_layout.h), each with its description, EAN-13 symbol with digits and, on
// the models with price, its price. Sizes follow the printer's own resolution.
#pragma once

#include "reports/labels/label_queue.h"

#include <QList>

namespace kit {
class PagePrinter;
class ProgressBox;
} // namespace kit

namespace reports::labels {

struct LabelGeometry;

struct LabelSheet {
    const LabelGeometry *geometry = nullptr;
    int rows = 0, columns = 0;         // labels down and across a sheet
    double leftCm = 0, topCm = 0;      // margins
    int startRow = 1, startColumn = 1; // first free position of the first sheet
};

// Whether a whole sheet of rows x columns of the model lies on printer's page, its labels keeping
// their size: set at the page's top-left corner (no margin), the bars of its last label still lie
// on the printable area. A sheet that does not is one for another paper or orientation.
bool sheetFitsPage(const kit::PagePrinter &printer, const LabelGeometry &geometry, int rows, int columns);

// Draws on printer's open document, a page per sheet; returns how many labels were drawn (fewer
// than queued when the start row or column lies beyond the sheet, which leaves one empty page).
// A place whose bars would not lie whole on the printable page (a margin that pushes columns or
// rows off the paper) is passed over: the labels go on at the next place that holds them.
// Each label tells progress (when given) the number of the page it goes on.
int drawLabelSheets(kit::PagePrinter &printer, const QList<QueuedLabel> &queue, const LabelSheet &sheet,
                    kit::ProgressBox *progress = nullptr);

} // namespace reports::labels
