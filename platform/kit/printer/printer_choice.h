// The kit's current printer: what the next document prints on. It starts as the system's
// default printer and changes only through the printer dialog (choosePrinter). A printer dialog
// may also choose printing to a PDF file, which the next documents then write.
// The dialog's job settings (copies, collation, pages, sides) and its paper and orientation stay
// with the choice and go with every document printed on it. A chosen printer that is gone by the
// time a document is printed is not replaced by another: the print system refuses the job.
// With no printer chosen and the print system answering that it has none, documents fall back to
// PDF files (see PagePrinter).
// Tests answer the printer dialog through setPrinterDialogSeam instead of showing it.
#pragma once

#include "platform/kit/printer/print_spooler.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kit {

struct PrinterChoice {
    PrinterChoice() = default;
    PrinterChoice(const QString &printer, const QString &pdf = {}, int dotsPerInch = 0)
        : printerName(printer), pdfFile(pdf), dpi(dotsPerInch)
    {
    }

    QString printerName; // empty = the system's default printer
    QString pdfFile;     // not empty = print into this PDF file instead of a printer
    int dpi = 0;         // pixels per inch documents are laid out in; 0 = the device's own
                         // (600 for a PDF file)
    SpoolOptions job;    // copies, collation, pages, sides, order and the print system's own options
                         // (its queue, title and paper unused)
    QPageLayout layout;  // paper and orientation chosen; invalid = the printer's own

    bool operator==(const PrinterChoice &) const = default;
};

PrinterChoice currentPrinter();
void setCurrentPrinter(const PrinterChoice &choice);

// The printer dialog; the choice becomes the current printer, with every option the dialog shows
// (print_spooler.h). False when cancelled. A job whose every page must go out at its size (labels
// leave their queue once printed) asks WholeDocument: the dialog offers no range of pages, no odd
// or even pages and no pages per sheet, and the choice keeps none.
enum class PageChoice { AllowRange, WholeDocument };
bool choosePrinter(QWidget *parent = nullptr, PageChoice pages = PageChoice::AllowRange);

// When set, choosePrinter asks this instead of showing the dialog: a choice, or nothing to cancel.
using PrinterDialogSeam = std::function<std::optional<PrinterChoice>()>;
void setPrinterDialogSeam(PrinterDialogSeam seam);

// Sets printer up for the current printer: false when there is no printer to lay documents out
// on (no printer installed, or the chosen one is gone and no default exists); then it is set for
// PDF output.
// `printer` is a new one: it already stands on the system's default printer when there is one, so
// that one is not asked for again.
bool configurePrinter(QPrinter &printer);

} // namespace kit
