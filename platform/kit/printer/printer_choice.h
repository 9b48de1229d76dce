// The kit's current printer: what the next document prints on. It starts as the system's
// default printer and changes only through the printer dialog (choosePrinter). A printer dialog
// may also choose printing to a PDF file, which the next documents then write.
// With no printer installed at all, documents fall back to PDF files (see PagePrinter).
// Tests answer the printer dialog through setPrinterDialogSeam instead of showing it.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kit {

struct PrinterChoice {
    QString printerName; // empty = the system's default printer
    QString pdfFile;     // not empty = print into this PDF file instead of a printer
    int dpi = 0;         // pixels per inch documents are laid out in; 0 = the device's own
                         // (600 for a PDF file)

    bool operator==(const PrinterChoice &) const = default;
};

PrinterChoice currentPrinter();
void setCurrentPrinter(const PrinterChoice &choice);

// The printer dialog; the choice becomes the current printer. False when cancelled.
bool choosePrinter(QWidget *parent = nullptr);

// When set, choosePrinter asks this instead of showing the dialog: a choice, or nothing to cancel.
using PrinterDialogSeam = std::function<std::optional<PrinterChoice>()>;
void setPrinterDialogSeam(PrinterDialogSeam seam);

// True when the system has at least one printer.
bool printerInstalled();

// Sets printer up for the current printer: false when there is no printer to print on (no printer
// installed, or the chosen one is gone and no default exists); then it is set for PDF output.
// `printer` is a new one: it already stands on the system's default printer when there is one, so
// that one is not asked for again.
bool configurePrinter(QPrinter &printer);

} // namespace kit
