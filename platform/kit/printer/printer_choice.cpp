#include "platform/kit/printer/printer_choice.h"

#include "platform/kit/printer/recorded_document.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kit {

namespace {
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
} // namespace

PrinterChoice currentPrinter() { return current(); }
void setCurrentPrinter(const PrinterChoice &choice) { current() = choice; }
void setPrinterDialogSeam(PrinterDialogSeam seam) { dialogSeam() = std::move(seam); }

bool printerInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool configurePrinter(QPrinter &printer)
{
    const PrinterChoice &choice = current();
    if (choice.pdfFile.isEmpty()) {
        QString name = choice.printerName;
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty() && printerInstalled())
            name = QPrinterInfo::availablePrinterNames().constFirst();
        if (!name.isEmpty()) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(name);
            if (choice.dpi > 0)
                printer.setResolution(choice.dpi);
            if (printer.isValid())
                return true;
        }
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(choice.dpi > 0 ? choice.dpi : 600);
    printer.setPageLayout(defaultPageLayout());
    printer.setOutputFileName(choice.pdfFile);
    return false;
}

bool choosePrinter(QWidget *parent)
{
    if (dialogSeam()) {
        const std::optional<PrinterChoice> answer = dialogSeam()();
        if (!answer)
            return false;
        setCurrentPrinter(*answer);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrinterChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    setCurrentPrinter(choice);
    return true;
}

} // namespace kit
