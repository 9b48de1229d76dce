#include "platform/kit/printer/printer_choice.h"

#include "platform/kit/printer/recorded_page.h"
#include "platform/kit/printer/spool_sink.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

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

bool toPdf(QPrinter &printer, const PrinterChoice &choice)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(choice.dpi > 0 ? choice.dpi : 600);
    printer.setPageLayout(choice.layout.isValid() ? choice.layout : defaultPageLayout());
    // An empty name would send the printer back to looking for a native one.
    if (!choice.pdfFile.isEmpty())
        printer.setOutputFileName(choice.pdfFile);
    return false;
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
        // A chosen printer that is gone lays the document out on the default one; the job itself
        // still goes to the chosen printer, which refuses it (PagePrinter).
        QString name = choice.printerName;
        if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull())
            name.clear();
        // Each question to the print system takes its time: a new printer already stands on the
        // default printer, or else on the first one installed, and is left in PDF output when
        // there is none.
        const bool onDefault = name.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat;
        if (!name.isEmpty()) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(name);
        }
        if (!name.isEmpty() || onDefault) {
            if (choice.dpi > 0)
                printer.setResolution(choice.dpi);
            if (choice.layout.isValid())
                printer.setPageLayout(choice.layout);
            if (printer.isValid())
                return true;
        }
    }
    return toPdf(printer, choice);
}

namespace {
// The system's printer dialog: the printer, or the PDF file, and the job settings chosen.
std::optional<PrinterChoice> askPrinterDialog(QWidget *parent, PageChoice pages)
{
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages == PageChoice::AllowRange);
    // Qt's own dialog on Linux still shows its range of pages without that option; its group is
    // hidden by name, and a range chosen anyway is dropped by choosePrinter.
    if (pages == PageChoice::WholeDocument)
        if (QWidget *range = dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange")))
            QTimer::singleShot(0, range, &QWidget::hide);
    // The dialog only chooses the printer: its confirm button must not promise to print.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrinterChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        choice.pdfFile = printer.outputFileName();
    } else {
        choice.printerName = printer.printerName();
        choice.job = spoolOptionsOf(printer);
        choice.layout = printer.pageLayout();
    }
    return choice;
}
} // namespace

bool choosePrinter(QWidget *parent, PageChoice pages)
{
    std::optional<PrinterChoice> choice = dialogSeam() ? dialogSeam()() : askPrinterDialog(parent, pages);
    if (!choice)
        return false;
    if (pages == PageChoice::WholeDocument)
        choice->job.pageRanges.clear();
    setCurrentPrinter(*choice);
    return true;
}

} // namespace kit
