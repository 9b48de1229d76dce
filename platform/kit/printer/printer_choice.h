// The kit's current printer: what the next document prints on. It starts as the system's
// default printer and changes only through the printer dialog (choosePrinter). A printer dialog
// may also choose printing to a PDF file, which the next documents then write.
// The dialog's job settings (copies, collation, pages, sides) and its paper and orientation stay
// with the choice and go with every document printed on it. A chosen printer that is gone by the
// time a document is printed is not replaced by another: the print system refuses the job.
// With no printer chosen and the print system answering that it has none, documents fall back to
// PDF files (see PagePrinter).
// Nothing here waits for the print system on the caller's thread: every question to it runs on a
// thread of its own with a bounded wait (printer_questions.h, print_calls.h), the printer dialog
// is the program's own (printer_dialog.h), filled from the answers read before it opens, and a
// printer's paper is a QPageLayout: no printer object of Qt's, which would ask the print system
// with waits of its own, is made.
// Tests answer the printer dialog through setPrinterDialogSeam instead of showing it, or drive it
// as a user does (printer_dialog.h).
#pragma once

#include "platform/kit/printer/print_spooler.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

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
    int dpi = 0;         // pixels per inch documents are laid out in; 0 = the kit's own (1200 on a
                         // printer, 600 for a PDF file)
    SpoolOptions job;    // copies, collation, pages, sides, order and the print system's own options
                         // (its queue, title and paper unused)
    QPageLayout layout;  // paper, orientation and margins chosen; invalid = the printer's own

    bool operator==(const PrinterChoice &) const = default;
};

PrinterChoice currentPrinter();
void setCurrentPrinter(const PrinterChoice &choice);

// The printer dialog; the choice becomes the current printer, with every option the dialog shows
// (print_spooler.h). False when cancelled, or when the print system did not answer before the
// dialog (it is not shown then; *problem says so, for the caller's box). A job whose every page
// must go out at its size (labels leave their queue once printed) asks WholeDocument: the dialog
// offers no range of pages, no odd or even pages and no pages per sheet, and the choice keeps none.
// A dialog whose choice prints at once (use Print) says "Imprimir" on its confirm button; one that
// only chooses the printer says "OK".
enum class PageChoice { AllowRange, WholeDocument };
enum class DialogUse { Choose, Print };
bool choosePrinter(QWidget *parent = nullptr, PageChoice pages = PageChoice::AllowRange, QString *problem = nullptr,
                   DialogUse use = DialogUse::Choose);

// When set, choosePrinter asks this instead of showing the dialog: a choice, or nothing to cancel.
using PrinterDialogSeam = std::function<std::optional<PrinterChoice>()>;
void setPrinterDialogSeam(PrinterDialogSeam seam);

// What documents for choice are laid out on: the paper, orientation and margins chosen, or else
// those of its printer (the default one when none was chosen) where the print system answers and
// has it, or else the default paper (recorded_page.h). The print system is asked first (not for
// a PDF file chosen); where it does not answer in time, service says why.
struct PrinterSetup {
    QPageLayout layout;
    int dpi = 0;            // pixels per inch
    bool onPrinter = false; // laid out on a printer of the print system
    QString printerName;    // that printer
    PrintService service;   // the print system's answer (HasPrinter unasked for a PDF file)
};
PrinterSetup setUpPrinter(const PrinterChoice &choice);

} // namespace kit
