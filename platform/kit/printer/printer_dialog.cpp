/*
 * Builds the program's own printer dialog from a printer list read before it opens, with a PDF
 * file added as a last entry, and turns what the user sets into a PrinterChoice. run picks the
 * printer to start on, carries the earlier choice's settings over to it, fills the controls and
 * runs the dialog. The confirm button calls read, which checks copies, pages and file name and
 * builds the job's options; the dialog ends only once read gives a choice. Choosing another
 * printer asks the print system about it again with a short wait and carries the properties over.
 * pageRangesOf checks and tidies a typed page range; pagesOf expands one into page numbers.
 */
#include "platform/kit/printer/printer_dialog.h"

#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/files.h"
#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/printer_properties.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kit {

namespace {

// Identifiers by which dialog_ reaches the controls of the "fImprimir" form.
constexpr int kPrinter = 9501, kProperties = 9502, kState = 9503, kModel = 9504, kLocation = 9505;
constexpr int kFile = 9506, kBrowse = 9507;
constexpr int kPagesGroup = 9509, kAll = 9510, kCurrent = 9511, kRange = 9512, kRanges = 9513, kPageSet = 9514;
constexpr int kCopiesGroup = 9519, kCopies = 9520, kCollate = 9521, kReverse = 9522;
constexpr int kOneSided = 9530, kLongEdge = 9531, kShortEdge = 9532;
constexpr int kConfirm = 9540, kCancel = 9541;

// Capacities handed to setCapacity; browse widens the file's capacity past kFileWidth when a
// longer name is chosen.
constexpr int kFileWidth = 255;
constexpr int kRangesWidth = 60;

// Both the last item of the printer list and the name of pdf_, so index printers_.size() always
// means the PDF file.
const QString kPdfEntry = QStringLiteral("Arquivo PDF");
// "page-set" values, in the order of the list "Imprimir:".
const QStringList kPageSets = {QString(), QStringLiteral("odd"), QStringLiteral("even")};
// In the order of the sides radio group, whose value minus one indexes it; value() of an index out
// of range gives an empty string.
const QStringList kSides = {QStringLiteral("one-sided"), QStringLiteral("two-sided-long-edge"),
                            QStringLiteral("two-sided-short-edge")};

// The job options the dialog sets itself; any other is one of the driver's.
const QStringList kDialogsOwn = {QStringLiteral("number-up"),      QStringLiteral("number-up-layout"),
                                 QStringLiteral("job-hold-until"), QStringLiteral("job-billing"),
                                 QStringLiteral("job-priority"),   QStringLiteral("job-sheets"),
                                 QStringLiteral("page-set")};

// The printer a PDF file stands for: the papers of a PDF file, nothing more.
PrinterInfo pdfPrinter()
{
    PrinterInfo pdf;
    pdf.name = kPdfEntry;
    pdf.papers = pdfPapers();
    pdf.defaultMedia = pdf.papers.front().media;
    return pdf;
}

// Stopped and not accepting, with the message "sem papel", gives "Parada; não aceita trabalhos
// (sem papel)".
QString stateOf(const PrinterInfo &p)
{
    QString state = p.state == PrinterInfo::Stopped      ? QStringLiteral("Parada")
                    : p.state == PrinterInfo::Processing ? QStringLiteral("Imprimindo")
                                                         : QStringLiteral("Pronta");
    if (!p.accepting)
        state += QStringLiteral("; não aceita trabalhos");
    if (!p.stateMessage.isEmpty())
        state += QStringLiteral(" (%1)").arg(p.stateMessage);
    return state;
}

// The properties carried by a choice made on printer before.
PrinterProperties propertiesOf(const PrinterChoice &choice, const PrinterInfo &printer)
{
    // Starts from the printer's own properties and lays over them what the earlier choice kept:
    // its layout when valid, and each dialog option by name. number-up and job-priority are held
    // to at least 1, so a value that is not a number (toInt gives 0) becomes 1.
    PrinterProperties p = PrinterProperties::of(printer);
    if (choice.layout.isValid())
        p.layout = choice.layout;
    for (const auto &[name, value] : choice.job.dialogOptions) {
        if (name == u"number-up")
            p.numberUp = std::max(1, value.toInt());
        else if (name == u"number-up-layout")
            p.numberUpLayout = value;
        else if (name == u"job-hold-until")
            p.hold = value;
        else if (name == u"job-billing")
            p.billing = value;
        else if (name == u"job-priority")
            p.priority = std::max(1, value.toInt());
        else if (name == u"job-sheets") {
            // "standard,none" gives before standard and after none; "standard" alone, or with an
            // empty second part, gives standard for both.
            p.sheetsBefore = value.section(u',', 0, 0);
            p.sheetsAfter = value.section(u',', 1, 1).isEmpty() ? p.sheetsBefore : value.section(u',', 1, 1);
        } else if (!kDialogsOwn.contains(name))
            p.driverChoices.append({name, value});
    }
    return p;
}

class PrinterDialog {
  public:
    PrinterDialog(const PrinterList &list, const PrinterDialogSetup &setup, QWidget *parent)
        : dialog_(QStringLiteral("fImprimir"), parent), printers_(list.printers), pdf_(pdfPrinter()), setup_(setup)
    {
        // The combo takes the printers, then the PDF entry; its indices start at 1, so entry i is
        // set with i + 1 and read back with index() - 1.
        QStringList names;
        for (const PrinterInfo &p : printers_)
            names.append(p.name);
        names.append(kPdfEntry);
        dialog_.combo(kPrinter).setItems(names);
        dialog_.combo(kPrinter).onChange([this] { printerChosen(); });
        dialog_.combo(kPageSet).setItems(
            {QStringLiteral("Todas as páginas"), QStringLiteral("Páginas ímpares"), QStringLiteral("Páginas pares")});
        dialog_.edit(kCopies).setPicture(QStringLiteral("9999"));
        dialog_.radio({kAll, kCurrent, kRange}).onChange([this](int) { rangeChosen(); });
        dialog_.button(kProperties).onClick([this] { editProperties(); });
        dialog_.button(kBrowse).onClick([this] { browse(); });
        dialog_.button(kConfirm).setCaption(setup.printsNow ? QStringLiteral("Imprimir") : QStringLiteral("OK"));
        dialog_.button(kConfirm).onClick([this] {
            if ((result_ = read()))
                dialog_.end(1);
        });
        dialog_.setCloseButton(kCancel);
        dialog_.button(kCancel).onClick([this] { dialog_.end(0); });
        // The copies group is moved to where the hidden pages group was, so no gap is left.
        if (setup.pages == PageChoice::WholeDocument) {
            // A document printed whole is offered no part of itself: its copies take the place.
            dialog_.control(kPagesGroup)->hide();
            QWidget *copies = dialog_.control(kCopiesGroup);
            copies->move(dialog_.control(kPagesGroup)->pos());
        }
        // Option 2 (the current page) is offered only when the caller gave a current page.
        dialog_.radio({kAll, kCurrent, kRange}).setOptionEnabled(2, setup.currentPage > 0);
    }

    // The printer is picked by name: with A and B listed, B the default and start naming a printer
    // C that is gone, at(C) is -1 and at(B) gives 1. With neither name found, std::max turns -1
    // into 0, the first printer. A start with a PDF file, or an empty list, starts on the PDF
    // entry.
    std::optional<PrinterChoice> run(const PrinterChoice &start, const QString &defaultName)
    {
        // The printer chosen before, else (gone, or none chosen) the default one, else the first.
        int index = int(printers_.size()); // the PDF file
        if (start.pdfFile.isEmpty() && !printers_.isEmpty()) {
            const auto at = [this](const QString &name) {
                for (qsizetype i = 0; i < printers_.size(); ++i)
                    if (printers_[i].name == name)
                        return int(i);
                return -1;
            };
            const int chosen = at(start.printerName);
            index = chosen >= 0 ? chosen : std::max(0, at(defaultName));
        }
        // Three cases: the same printer takes the earlier settings as they are; another printer
        // takes them as far as it can (carriedTo); with nothing chosen before, the printer's own
        // apply.
        const bool chosenBefore = !start.printerName.isEmpty() || !start.pdfFile.isEmpty();
        const bool samePrinter = start.pdfFile.isEmpty()
                                     ? index < printers_.size() && printers_[index].name == start.printerName
                                     : index == printers_.size();
        // The settings of a choice made before go with it, to another printer as that one takes them.
        if (samePrinter)
            properties_ = propertiesOf(start, printer(index));
        else if (chosenBefore)
            properties_ = propertiesOf(start, printer(index)).carriedTo(printer(index));
        else
            properties_ = PrinterProperties::of(printer(index));
        dialog_.combo(kPrinter).setIndex(index + 1);
        dialog_.edit(kFile).setValue(start.pdfFile.isEmpty() ? QDir::home().filePath(QStringLiteral("impressao.pdf"))
                                                             : start.pdfFile);
        dialog_.edit(kFile).setCapacity(kFileWidth); // a text's value sets its width: room for a longer one
        dialog_.edit(kCopies).setNumber(std::max(1, start.job.copies));
        // Collation starts checked when nothing was chosen before.
        dialog_.check(kCollate).setChecked(chosenBefore ? start.job.collate : true);
        dialog_.check(kReverse).setChecked(start.job.reverse);
        // A typed range is brought back only when the caller gave no current page; otherwise the
        // dialog starts on all pages.
        const bool ranged = setup_.currentPage == 0 && !start.job.pageRanges.isEmpty();
        dialog_.radio({kAll, kCurrent, kRange}).setValue(ranged ? 3 : 1);
        dialog_.edit(kRanges).setValue(ranged ? start.job.pageRanges : QString());
        dialog_.edit(kRanges).setCapacity(kRangesWidth);
        // A page-set not in kPageSets gives indexOf -1, so the list starts on all pages (1); "odd"
        // gives 2, "even" 3.
        int pageSet = 1;
        for (const auto &[name, value] : start.job.dialogOptions)
            if (name == u"page-set")
                pageSet = std::max(1, int(kPageSets.indexOf(value)) + 1);
        dialog_.combo(kPageSet).setIndex(pageSet);
        // Empty here lets showPrinter take the printer's default sides.
        sides_ = start.job.sides;
        showPrinter(index);
        rangeChosen();
        dialog_.onInit([this] { dialog_.control(kConfirm)->setFocus(); });
        dialog_.run();
        // Set only by a confirm whose read succeeded; cancel and close leave it empty.
        return result_;
    }

  private:
    bool isPdf(int index) const { return index == printers_.size(); }
    // A reference: a printer refreshed in printerChosen, or the PDF entry, is changed in the
    // dialog's own copy.
    PrinterInfo &printer(int index) { return isPdf(index) ? pdf_ : printers_[index]; }

    void showPrinter(int index)
    {
        shown_ = index;
        const PrinterInfo &p = printer(index);
        const bool pdf = isPdf(index);
        dialog_.label(kState).setText(pdf ? QStringLiteral("Grava o documento num arquivo PDF") : stateOf(p));
        dialog_.label(kModel).setText(pdf ? QString() : p.model);
        dialog_.label(kLocation).setText(pdf ? QString() : p.location);
        dialog_.edit(kFile).setEnabled(pdf);
        dialog_.button(kBrowse).setEnabled(pdf);
        dialog_.check(kCollate).setEnabled(!pdf);
        dialog_.check(kReverse).setEnabled(!pdf);
        dialog_.combo(kPageSet).setEnabled(!pdf);
        RadioGroup &sides = dialog_.radio({kOneSided, kLongEdge, kShortEdge});
        if (sides_.isEmpty())
            sides_ = p.defaultSides;
        // A printer without two-sided printing shows one-sided and disables the group; an unknown
        // sides_ also falls back to one-sided, without changing sides_.
        const int side = p.twoSided() ? std::max(1, int(kSides.indexOf(sides_)) + 1) : 1;
        sides.setValue(side);
        sides.setEnabled(!pdf && p.twoSided());
    }

    // Another printer: asked for again, as the list may be old, then shown with the settings that
    // it takes too.
    void printerChosen()
    {
        // An index below 0, or the printer already shown, asks nothing.
        const int index = dialog_.combo(kPrinter).index() - 1;
        if (index == shown_ || index < 0)
            return;
        // The sides shown now are kept before the switch, so they go to the next printer that
        // offers them.
        sides_ = kSides.value(dialog_.radio({kOneSided, kLongEdge, kShortEdge}).value() - 1);
        if (!isPdf(index)) {
            PrinterInfo &p = printers_[index];
            // On no answer or no such printer the user is told and the old entry stays; the
            // printer is shown either way, and only a found printer replaces the listed one.
            const PrinterAnswer answer = askPrinter(p.name, printWaits().probeMs);
            if (!answer.answered())
                msgStop(QStringLiteral("Não foi possível consultar a impressora \"%1\"; as opções mostradas são as "
                                       "que o serviço de impressão informou antes.\n")
                            .arg(p.name) +
                        answer.problem);
            else if (!answer.printer)
                msgStop(QStringLiteral("A impressora \"%1\" não foi encontrada no serviço de impressão.").arg(p.name));
            else
                p = *answer.printer;
        }
        // The settings go on from the printer shown before, as far as the new one takes them.
        properties_ = properties_.carriedTo(printer(index));
        showPrinter(index);
    }

    void rangeChosen() { dialog_.edit(kRanges).setEnabled(dialog_.radio({kAll, kCurrent, kRange}).value() == 3); }

    void editProperties()
    {
        // The properties box is told which use it serves; an empty answer (cancelled) keeps the
        // properties as they were.
        const PropertiesFor what = isPdf(shown_)                               ? PropertiesFor::PdfFile
                                   : setup_.pages == PageChoice::WholeDocument ? PropertiesFor::WholeDocument
                                                                               : PropertiesFor::Printer;
        if (std::optional<PrinterProperties> edited =
                editPrinterProperties(printer(shown_), properties_, what, &dialog_))
            properties_ = *edited;
    }

    void browse()
    {
        QString name = getSaveFileName(QStringLiteral("Arquivos PDF (*.pdf)"), QStringLiteral("Gravar em PDF"),
                                       dialog_.edit(kFile).value().trimmed());
        if (name.isEmpty())
            return;
        // A name without a suffix is given .pdf: "relatorio" becomes "relatorio.pdf".
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".pdf");
        dialog_.edit(kFile).setValue(name);
        dialog_.edit(kFile).setCapacity(std::max(kFileWidth, int(name.size())));
    }

    // Tells the user why, and puts the focus on the control to be corrected.
    bool refuse(int id, const QString &text)
    {
        msgAlert(text);
        dialog_.control(id)->setFocus();
        return false;
    }

    std::optional<PrinterChoice> read()
    {
        const bool pdf = isPdf(shown_);
        const PrinterInfo &p = printer(shown_);
        const bool whole = setup_.pages == PageChoice::WholeDocument;
        PrinterChoice choice;
        // A copies field with no number reads as 0 and is refused, as is any count above the shown
        // printer's copiesMax.
        const int copies = int(dialog_.edit(kCopies).number().value_or(0));
        if (copies < 1 || copies > p.copiesMax) {
            refuse(kCopies, QStringLiteral("O número de cópias vai de 1 a %1.").arg(p.copiesMax));
            return std::nullopt;
        }
        choice.job.copies = copies;
        // A whole document always prints all pages, whatever the radio group shows.
        const int range = whole ? 1 : dialog_.radio({kAll, kCurrent, kRange}).value();
        if (range == 2) {
            choice.job.pageRanges = QString::number(setup_.currentPage);
        } else if (range == 3) {
            const std::optional<QString> ranges = pageRangesOf(dialog_.edit(kRanges).value(), setup_.pageCount);
            if (!ranges) {
                refuse(kRanges, setup_.pageCount > 0 ? QStringLiteral("Informe as páginas a imprimir como no exemplo "
                                                                      "1-3,5, de 1 a %1.")
                                                           .arg(setup_.pageCount)
                                                     : QStringLiteral("Informe as páginas a imprimir como no exemplo "
                                                                      "1-3,5."));
                return std::nullopt;
            }
            choice.job.pageRanges = *ranges;
        }
        choice.layout = properties_.layout;
        // A PDF file choice carries copies, pages, layout and file only; collation, reverse order,
        // sides and the print system's options are left unset.
        if (pdf) {
            choice.pdfFile = dialog_.edit(kFile).value().trimmed();
            if (choice.pdfFile.isEmpty()) {
                refuse(kFile, QStringLiteral("Informe o arquivo PDF em que o documento será gravado."));
                return std::nullopt;
            }
            return choice;
        }
        choice.printerName = p.name;
        choice.job.collate = dialog_.check(kCollate).isChecked();
        choice.job.reverse = dialog_.check(kReverse).isChecked();
        choice.job.sides = kSides.value(dialog_.radio({kOneSided, kLongEdge, kShortEdge}).value() - 1);
        QList<std::pair<QString, QString>> &options = choice.job.dialogOptions;
        const PrinterProperties &props = properties_;
        // A whole document gets no pages per sheet (and below no page-set), so every page goes out
        // at its size.
        if (!whole) {
            options.append({QStringLiteral("number-up"), QString::number(props.numberUp)});
            options.append({QStringLiteral("number-up-layout"), props.numberUpLayout});
        }
        // A hold is sent only when not "no-hold", billing only when given; priority and banner
        // sheets are always sent.
        if (props.hold != u"no-hold")
            options.append({QStringLiteral("job-hold-until"), props.hold});
        if (!props.billing.isEmpty())
            options.append({QStringLiteral("job-billing"), props.billing});
        options.append({QStringLiteral("job-priority"), QString::number(props.priority)});
        options.append({QStringLiteral("job-sheets"), props.sheetsBefore + u',' + props.sheetsAfter});
        options.append(props.driverChoices);
        // The first entry ("Todas as páginas") maps to kPageSets' empty value, and sends no
        // page-set.
        const QString pageSet = kPageSets.value(dialog_.combo(kPageSet).index() - 1);
        if (!whole && !pageSet.isEmpty())
            options.append({QStringLiteral("page-set"), pageSet});
        return choice;
    }

    Dialog dialog_;
    QList<PrinterInfo> printers_;
    PrinterInfo pdf_;
    PrinterDialogSetup setup_;
    int shown_ = -1;
    QString sides_; // two-sided printing as last chosen, for a printer that has it
    PrinterProperties properties_;
    std::optional<PrinterChoice> result_;
};

} // namespace

std::optional<PrinterChoice> runPrinterDialog(const PrinterList &printers, const PrinterChoice &start,
                                              const PrinterDialogSetup &setup, QWidget *parent)
{
    return PrinterDialog(printers, setup, parent).run(start, printers.defaultName);
}

// Each comma-separated piece is a page or a from-to pair of at most six digits, spaces allowed
// around them. Pieces must rise without touching: each start must exceed the previous end, and no
// end may pass pageCount when it is above 0. " 1-3, 5" gives "1-3,5"; "3-3" gives "3"; "5,2",
// "2,2", "0" and an empty text give nothing.
std::optional<QString> pageRangesOf(const QString &typed, int pageCount)
{
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:-\\s*(\\d{1,6})\\s*)?$"));
    QStringList out;
    int last = 0;
    for (const QString &piece : typed.split(u',')) {
        const QRegularExpressionMatch m = part.match(piece);
        if (!m.hasMatch())
            return std::nullopt;
        const int from = m.captured(1).toInt();
        const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        if (from <= last || to < from || (pageCount > 0 && to > pageCount))
            return std::nullopt;
        out.append(from == to ? QString::number(from) : QStringLiteral("%1-%2").arg(from).arg(to));
        last = to;
    }
    return out.join(u',');
}

// Expands ranges as pageRangesOf writes them, without checking: "1-3,5" gives 1, 2, 3, 5; empty
// pieces are skipped.
QList<int> pagesOf(const QString &ranges)
{
    QList<int> pages;
    for (const QString &piece : ranges.split(u',', Qt::SkipEmptyParts)) {
        const int from = piece.section(u'-', 0, 0).toInt();
        const int to = piece.contains(u'-') ? piece.section(u'-', 1, 1).toInt() : from;
        for (int page = from; page <= to; ++page)
            pages.append(page);
    }
    return pages;
}

} // namespace kit
