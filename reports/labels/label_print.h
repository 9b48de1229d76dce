// IMPRIMIRCODBAR: prints ("I") or previews ("T") the whole label queue on the sheets of the
// chosen model. The margins in use are stored in the model's CBA row first, under its lock (a
// row held elsewhere is printed anyway, without storing them). "I" asks for the printer first;
// a cancelled dialog prints nothing. The labels drawn leave the queue only once the page printer
// says the job went out (a preview always does), so a failed print keeps every label. ETI is
// left in ETI002; packing it and redrawing the list are the screen's.
#pragma once

#include <QString>

class QWidget;

namespace reports::labels {

struct LabelRun {
    int model = 1;
    int rows = 0, columns = 0; // the model's sheet, from CBA
    double leftCm = 0, topCm = 0;
    int startRow = 1, startColumn = 1;
};

enum class PrintResult { EmptyQueue, Cancelled, Failed, Sent };

PrintResult IMPRIMIRCODBAR(const QString &mode, const LabelRun &run, QWidget *parent = nullptr);

// Writes the margins into the model's CBA row under its lock; false when the row is missing or
// held elsewhere.
bool storeMargins(int model, double leftCm, double topCm);

} // namespace reports::labels
