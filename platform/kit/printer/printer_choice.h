// The kit's current printer: what the next document prints on. It starts as the system's
// default printer and changes only through the printer dialog (choosePrinter). A printer dialog
// may also choose printing to a PDF file, which the next documents then write.
// The dialog's job settings (copies, collation, pages, sides) and its paper and orientation stay
// with the choice and go with every document printed on it. A chosen printer that is gone by the
// time a document is printed is not replaced by another: the print system refuses the job.
// With no printer chosen and the print system answering that it has none, documents fall back to
// PDF files (see PagePrinter).
// Nothing here waits for the print system on the caller's thread: the print system is asked first
// with a short bounded wait (askPrintService), and Qt's printer objects, which ask it again with
// waits of their own, are made on a thread of their own (print_calls.h).
// Tests answer the printer dialog through setPrinterDialogSeam instead of showing it.
#pragma once

#include "platform/kit/printer/print_spooler.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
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
// (print_spooler.h). False when cancelled, or when the print system did not answer before the
// dialog (it is not shown then; *problem says so, for the caller's box). A job whose every page
// must go out at its size (labels leave their queue once printed) asks WholeDocument: the dialog
// offers no range of pages, no odd or even pages and no pages per sheet, and the choice keeps none.
enum class PageChoice { AllowRange, WholeDocument };
bool choosePrinter(QWidget *parent = nullptr, PageChoice pages = PageChoice::AllowRange, QString *problem = nullptr);

// When set, choosePrinter asks this instead of showing the dialog: a choice, or nothing to cancel.
using PrinterDialogSeam = std::function<std::optional<PrinterChoice>()>;
void setPrinterDialogSeam(PrinterDialogSeam seam);

// A printer object set up for choice: on its printer (or the default one) where the print system
// answers and has it, else for PDF output on the choice's paper. The print system is asked first
// (not for a PDF file chosen); where it does not answer, or Qt's questions to it are not answered in
// time, the printer object is made without asking it, for PDF output, and service says why.
struct PrinterSetup {
    std::unique_ptr<QPrinter> printer;
    bool onPrinter = false; // laid out on a printer of the print system
    PrintService service;   // the print system's answer (HasPrinter unasked for a PDF file)
};
PrinterSetup setUpPrinter(const PrinterChoice &choice);

} // namespace kit
