// IMPRIMIRCODBAR: prints ("I") or previews ("T") the whole label queue on the sheets of the
// chosen model. Margins that leave no label on the current printer's page are refused first,
// with nothing stored or printed. The margins in use are then stored in the model's CBA row,
// under its lock (a row held elsewhere is printed anyway, without storing them). "I" asks for
// the printer next (every sheet is printed: the dialog offers no range of pages, no odd or even
// pages and no pages per sheet); a cancelled dialog prints nothing, and so does a chosen printer
// whose page the margins leave no label on. Labels keep their size: a sheet that does not fit the
// paper and orientation of the page (chosen in the dialog, or the current printer's for a
// preview) is refused with a box, and nothing is drawn or leaves the queue.
// "I" asks the print system first, and a print system that does not answer is told in a box
// before anything else is done. The sheets are drawn under a wait box that counts them. The labels drawn leave the queue only
// once the print system accepted the job (a preview always goes), so a job it refuses - a printer
// gone since it was chosen, one that takes no jobs, no print system - keeps every label, and a box
// gives the print system's reason; labels written to a PDF file (a file chosen, or no printer
// installed at all) are said to be in that file. Where the print system's answer was lost and it
// may have printed them, the box says so, which job and what to check, and the labels stay
// queued. Rows with a quantity of 0 or below print nothing and leave with the labels printed (a
// queue of only such rows is an empty queue). ETI is left in ETI002; packing it and redrawing the
// list are the screen's.
#pragma once

#include <QSizeF>
#include <QString>

class QWidget;

namespace reports::labels {

struct LabelRun {
    int model = 1;
    int rows = 0, columns = 0; // the model's sheet, from CBA
    double leftCm = 0, topCm = 0;
    int startRow = 1, startColumn = 1;
};

enum class PrintResult { EmptyQueue, Cancelled, MarginTooLarge, PaperTooSmall, Failed, Sent };

PrintResult IMPRIMIRCODBAR(const QString &mode, const LabelRun &run, QWidget *parent = nullptr);

enum class MarginSide { Left, Top };
// The warning for a margin that leaves no label of model on a printable page of pageMm, naming
// the largest margin that fits; empty when the margin fits (or the model is unknown).
QString marginTooLarge(MarginSide side, double cm, int model, const QSizeF &pageMm);
// The printable area of the kit's current printer.
QSizeF printablePageMm();
// Asks the print system with its short wait; when it does not answer, a box says so (the labels
// stay queued) and the result is false. The screen asks before it looks at the printer's page.
bool printServiceAnswers();
// The queue holds a label to print (a row with a quantity above 0): the screen looks before it
// asks the print system, so that an empty queue is told as such whatever the print system does.
bool labelsToPrint();

// Writes the margins into the model's CBA row under its lock; false when the row is missing or
// held elsewhere.
bool storeMargins(int model, double leftCm, double topCm);

} // namespace reports::labels
