#include "platform/kit/printer/printer_choice.h"

#include "platform/kit/printer/recorded_page.h"
#include "platform/kit/printer/spool_sink.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <optional>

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

// The system's printer dialog: the printer, or the PDF file, and the job settings chosen.
std::optional<PrinterChoice> askPrinterDialog(QWidget *parent, PageChoice pages)
{
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer);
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

bool choosePrinter(QWidget *parent, PageChoice pages)
{
    std::optional<PrinterChoice> choice = dialogSeam() ? dialogSeam()() : askPrinterDialog(parent, pages);
    if (!choice)
        return false;
    if (pages == PageChoice::WholeDocument) {
        choice->job.pageRanges.clear();
        choice->job.dialogOptions.removeIf(
            [](const std::pair<QString, QString> &option) { return kPartOfTheDocument.contains(option.first); });
    }
    setCurrentPrinter(*choice);
    return true;
}

} // namespace kit
