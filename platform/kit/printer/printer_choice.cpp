#include "platform/kit/printer/printer_choice.h"

#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/printer_dialog.h"
#include "platform/kit/printer/printer_questions.h"
#include "platform/kit/printer/recorded_page.h"

#include <QStringList>

namespace kit {

namespace {

// Documents are recorded in vectors and go to the print system as PDF, so the resolution is only
// the grid they are laid out on: on a printer finer than the printer's own dots, in a PDF file as
// fine as the kit's PDF files are everywhere.
constexpr int kPrinterDpi = 1200;
constexpr int kPdfDpi = 600;

PrinterChoice &current()
{
    static PrinterChoice choice;
    return choice;
}
PrinterDialogSeam &dialogSeam()
{
    static PrinterDialogSeam seam;
    return seam;
}

// The print system's options that would leave out pages of a document (a range typed for the print
// system, odd or even pages) or change the size of what is printed (pages per sheet).
const QStringList kPartOfTheDocument = {QStringLiteral("page-ranges"), QStringLiteral("page-set"),
                                        QStringLiteral("number-up"), QStringLiteral("number-up-layout")};

} // namespace

PrinterChoice currentPrinter() { return current(); }
void setCurrentPrinter(const PrinterChoice &choice) { current() = choice; }
void setPrinterDialogSeam(PrinterDialogSeam seam) { dialogSeam() = std::move(seam); }

PrinterSetup setUpPrinter(const PrinterChoice &choice)
{
    PrinterSetup setup;
    setup.layout = choice.layout.isValid() ? choice.layout : defaultPageLayout();
    if (!choice.pdfFile.isEmpty()) {
        setup.service.answer = PrintService::HasPrinter; // not asked: a PDF file was chosen
        setup.dpi = choice.dpi > 0 ? choice.dpi : kPdfDpi;
        return setup;
    }
    setup.dpi = choice.dpi > 0 ? choice.dpi : kPrinterDpi;
    setup.service = askPrintService();
    if (setup.service.answer == PrintService::Failed ||
        (choice.printerName.isEmpty() && setup.service.answer == PrintService::NoPrinter))
        return setup;
    if (!choice.printerName.isEmpty() && choice.layout.isValid()) {
        // Its paper was chosen in the dialog: nothing more to ask.
        setup.onPrinter = true;
        setup.printerName = choice.printerName;
        return setup;
    }
    // A chosen printer that is gone lays the document out on the default one; the job itself still
    // goes to the chosen printer, which refuses it (PagePrinter).
    const int ms = printWaits().answerMs;
    PrinterAnswer asked = askPrinter(choice.printerName, ms, DriverOptions::Skip);
    if (asked.answered() && !asked.printer && !choice.printerName.isEmpty())
        asked = askPrinter({}, ms, DriverOptions::Skip);
    if (!asked.answered()) {
        setup.service = {PrintService::Failed, asked.problem};
        return setup;
    }
    if (asked.printer) {
        setup.onPrinter = true;
        setup.printerName = asked.printer->name;
        if (!choice.layout.isValid())
            setup.layout = asked.printer->defaultLayout();
    }
    return setup;
}

bool choosePrinter(QWidget *parent, PageChoice pages, QString *problem, DialogUse use)
{
    std::optional<PrinterChoice> choice;
    QString failure;
    if (dialogSeam()) {
        const PrintService service = askPrintService();
        failure = service.problem;
        if (service.answer != PrintService::Failed)
            choice = dialogSeam()();
    } else {
        // The dialog lists the printers and what they offer from the print system's answers,
        // read before it opens: it is shown only to a print system that answers.
        const PrinterChoice start = currentPrinter();
        const PrinterList printers = askPrinters(start.printerName);
        failure = printers.service.problem;
        if (printers.service.answer != PrintService::Failed)
            choice = runPrinterDialog(printers, start, {pages, 0, 0, use == DialogUse::Print}, parent);
    }
    if (!choice) {
        if (problem)
            *problem = failure;
        return false;
    }
    if (pages == PageChoice::WholeDocument) {
        choice->job.pageRanges.clear();
        choice->job.dialogOptions.removeIf(
            [](const std::pair<QString, QString> &option) { return kPartOfTheDocument.contains(option.first); });
    }
    setCurrentPrinter(*choice);
    return true;
}

} // namespace kit
