#include "platform/kit/printer/printer_choice.h"

#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/recorded_page.h"
#include "platform/kit/printer/spool_sink.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <optional>

#include <cups/cups.h>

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

// A server the CUPS library cannot reach at once (a local socket in no folder): a thread pointed at
// it makes Qt's printer objects at once, without a print system.
constexpr char kNoPrintService[] = "/nonexistent/tavrelo-sem-impressao/cups.sock";

// Sets printer up for choice: false when there is no printer to lay documents out on (no printer
// installed, or the chosen one is gone and no default exists); then it is set for PDF output.
// `printer` is a new one: it already stands on the system's default printer when there is one, so
// that one is not asked for again.
bool configurePrinter(QPrinter &printer, const PrinterChoice &choice)
{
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

// The printer object on a printer of the print system where it has one, made on a thread of its
// own: Qt's questions to the print system have no bound we could set. Nothing when they were not
// answered in time.
std::optional<std::pair<std::unique_ptr<QPrinter>, bool>> askedPrinter(const PrinterChoice &choice, int deadlineMs)
{
    return awaitPrintCall(
        [choice] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            const bool onPrinter = configurePrinter(*printer, choice);
            return std::make_pair(std::move(printer), onPrinter);
        },
        deadlineMs);
}

// The printer object for PDF output, made without asking the print system: Qt's printer asks it for
// a default printer as it is made, and this thread's library, pointed at no print system meanwhile,
// answers at once that there is none.
std::unique_ptr<QPrinter> unaskedPrinter(const PrinterChoice &choice)
{
    const QByteArray server(cupsServer());
    cupsSetServer(kNoPrintService);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    cupsSetServer(server.constData());
    toPdf(*printer, choice);
    return printer;
}

} // namespace

PrinterChoice currentPrinter() { return current(); }
void setCurrentPrinter(const PrinterChoice &choice) { current() = choice; }
void setPrinterDialogSeam(PrinterDialogSeam seam) { dialogSeam() = std::move(seam); }

PrinterSetup setUpPrinter(const PrinterChoice &choice)
{
    PrinterSetup setup;
    if (!choice.pdfFile.isEmpty()) {
        setup.service.answer = PrintService::HasPrinter; // not asked: a PDF file was chosen
        setup.printer = unaskedPrinter(choice);
        return setup;
    }
    setup.service = askPrintService();
    if (setup.service.answer != PrintService::Failed) {
        const int ms = printWaits().answerMs;
        if (auto asked = askedPrinter(choice, ms)) {
            setup.printer = std::move(asked->first);
            setup.onPrinter = asked->second;
            return setup;
        }
        setup.service = {PrintService::Failed, printServiceSilent(noAnswerWithin(ms))};
    }
    setup.printer = unaskedPrinter(choice);
    return setup;
}

namespace {

// The print system's options that would leave out pages of a document (a range typed for the print
// system, odd or even pages) or change the size of what is printed (pages per sheet).
const QStringList kPartOfTheDocument = {QStringLiteral("page-ranges"), QStringLiteral("page-set"),
                                        QStringLiteral("number-up"), QStringLiteral("number-up-layout")};

// Hides the parts of Qt's printer dialogs (named as Qt names them) that a document printed whole
// must not offer: those of the printer dialog at once, those of the properties dialog it opens as
// they are shown.
class HiddenParts : public QObject {
  public:
    HiddenParts(QWidget &dialog, QStringList names) : names_(std::move(names))
    {
        for (QWidget *part : dialog.findChildren<QWidget *>())
            if (names_.contains(part->objectName()))
                part->hide();
        qApp->installEventFilter(this);
    }
    ~HiddenParts() override { qApp->removeEventFilter(this); }
    HiddenParts(const HiddenParts &) = delete;
    HiddenParts &operator=(const HiddenParts &) = delete;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && names_.contains(watched->objectName()))
            static_cast<QWidget *>(watched)->hide();
        return false;
    }

  private:
    QStringList names_;
};

// The system's printer dialog: the printer, or the PDF file, and the job settings chosen. Nothing
// when cancelled, or when the printer object it stands on was not made in time (problem says so).
std::optional<PrinterChoice> askPrinterDialog(QWidget *parent, PageChoice pages, QString &problem)
{
    const int ms = printWaits().answerMs;
    auto asked = askedPrinter(current(), ms);
    if (!asked) {
        problem = printServiceSilent(noAnswerWithin(ms));
        return std::nullopt;
    }
    QPrinter &printer = *asked->first;
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages == PageChoice::AllowRange);
    // Qt's own dialog on Linux still shows its range of pages (with odd or even pages) without
    // that option, and pages per sheet in its properties: those are hidden by name, and the
    // options chosen anyway are dropped by choosePrinter.
    std::optional<HiddenParts> hidden;
    if (pages == PageChoice::WholeDocument)
        hidden.emplace(dialog, QStringList{QStringLiteral("gbPrintRange"), QStringLiteral("pagesPerSheetButtonGroup")});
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

bool choosePrinter(QWidget *parent, PageChoice pages, QString *problem)
{
    // Qt's dialog lists the print system's printers with waits of its own: it is shown only to a
    // print system that answers.
    const PrintService service = askPrintService();
    QString failure = service.problem;
    std::optional<PrinterChoice> choice;
    if (service.answer != PrintService::Failed)
        choice = dialogSeam() ? dialogSeam()() : askPrinterDialog(parent, pages, failure);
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
