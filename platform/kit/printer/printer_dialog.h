// The program's printer dialog ("Imprimir", template "fImprimir"): the printer, or a PDF file, and
// what the job asks of it: the pages (all, the current one, a range, odd or even ones), the copies
// and their collation, the order of the pages, two-sided printing, and in "Propriedades"
// (printer_properties.h) the paper, orientation and margins, pages per sheet, the job's hold,
// priority, billing and banner pages and the driver's own options.
//
// It is filled from the print system's answers read before it opens (askPrinters): it never waits
// for the print system on the window's thread. Picking another printer asks for that printer again,
// the same way (a wait box after a second); a print system that does not answer in time, or no
// longer has the printer, is told in a box, and the dialog goes on with what it said before.
// Tests drive it as a user does, through the kit's seam (kit::testing::Script::onDialog).
#pragma once

#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/printer/printer_questions.h"

#include <optional>

class QWidget;

namespace kit {

struct PrinterDialogSetup {
    PageChoice pages = PageChoice::AllowRange;
    int pageCount = 0;      // the document's pages, when known (the preview): a range is held to them
    int currentPage = 0;    // offered as "Página atual" when not 0
    bool printsNow = false; // the confirm button reads "Imprimir"; else "OK": the dialog only chooses
};

// The dialog over printers, starting from start; the choice made, or nothing when cancelled.
std::optional<PrinterChoice> runPrinterDialog(const PrinterList &printers, const PrinterChoice &start,
                                              const PrinterDialogSetup &setup, QWidget *parent = nullptr);

// A range of pages as typed ("1-3, 5") in the form the print system takes ("1-3,5"): ascending,
// from page 1, up to pageCount when it is not 0; nothing when it is not one.
std::optional<QString> pageRangesOf(const QString &typed, int pageCount = 0);
// The pages of such a range, in order.
QList<int> pagesOf(const QString &ranges);

} // namespace kit
