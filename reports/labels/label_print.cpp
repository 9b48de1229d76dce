#include "reports/labels/label_print.h"

#include "reports/labels/label_layout.h"
#include "reports/labels/label_queue.h"
#include "reports/labels/label_sheet.h"
#include "reports/labels/label_texts.h"

#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/number_text.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/progress_box.h"

#include <QDir>

#include <algorithm>

namespace reports::labels {

namespace {
QString t(const char16_t *text) { return QString::fromUtf16(text); }

// The first margin of the run that leaves no label on the page, as its warning.
QString runMarginTooLarge(const LabelRun &run, const QSizeF &pageMm)
{
    const QString left = marginTooLarge(MarginSide::Left, run.leftCm, run.model, pageMm);
    return left.isEmpty() ? marginTooLarge(MarginSide::Top, run.topCm, run.model, pageMm) : left;
}

// Rows with a quantity of 0 or below print nothing.
bool anyToPrint(const QList<QueuedLabel> &queue)
{
    return std::any_of(queue.cbegin(), queue.cend(), [](const QueuedLabel &label) { return label.quantity > 0; });
}

// What the print system said (or that it said nothing), under the system's own sentence, or under
// ours where it may have printed the labels without saying so; the queue stays as it is.
PrintResult failedBox(const QString &problem, bool mayHavePrinted = false)
{
    const QString words = t(mayHavePrinted ? texts::kImpressaoIncerta : texts::kImpressaoFalhou);
    kit::msgAlert(problem.isEmpty() ? words : words + u'\n' + problem, t(texts::kInformacao));
    return PrintResult::Failed;
}
} // namespace

QString marginTooLarge(MarginSide side, double cm, int model, const QSizeF &pageMm)
{
    const LabelGeometry *geometry = labelGeometry(model);
    if (!geometry)
        return {};
    const MarginLimits limits = largestMargins(*geometry, pageMm);
    const bool left = side == MarginSide::Left;
    const double largest = left ? limits.left : limits.top;
    if (cm <= largest)
        return {};
    return t(texts::kMargemNaoCabe) + t(left ? texts::kMaiorMargemEsquerda : texts::kMaiorMargemSuperior) +
           kit::formatted(largest, t(texts::kMargemPicture)).trimmed() + QStringLiteral(" cm.");
}

bool printServiceAnswers()
{
    const kit::PrintService service = kit::askPrintService();
    if (service.answer != kit::PrintService::Failed)
        return true;
    failedBox(service.problem);
    return false;
}

QSizeF printablePageMm()
{
    const kit::PagePrinter printer;
    return printer.pageSizeMm();
}

bool storeMargins(int model, double leftCm, double topCm)
{
    dbf::WorkArea &cba = core::areaOf("CBA");
    const int previous = cba.order();
    cba.setOrder(1);
    dbf::RowLock row = cba.seek(double(model)) ? dbf::RowLock(cba) : dbf::RowLock();
    const bool stored = row.held();
    if (stored) {
        cba.setNumber("CBA_ME", leftCm);
        cba.setNumber("CBA_MS", topCm);
        cba.commit();
        row.unlock();
    }
    cba.setOrder(previous);
    return stored;
}

bool labelsToPrint() { return anyToPrint(queuedLabels()); }

PrintResult IMPRIMIRCODBAR(const QString &mode, const LabelRun &run, QWidget *parent)
{
    const QList<QueuedLabel> queue = queuedLabels();
    // Rows with no label to print (a quantity of 0 or below) make no queue of their own; they go.
    if (!anyToPrint(queue)) {
        if (!queue.isEmpty())
            consumeLabels(0);
        kit::msgInfo(t(texts::kFilaVazia), t(texts::kInformacao));
        return PrintResult::EmptyQueue;
    }
    const bool preview = mode == QLatin1String("T");
    // A print system that does not answer is told before anything waits for it again.
    if (!preview && !printServiceAnswers())
        return PrintResult::Failed;
    // Margins that leave no label on the page are neither stored nor printed with; a printer
    // chosen in the dialog may have a smaller page than the current one, so its page is asked too.
    const auto marginsFit = [&run](const kit::PagePrinter &printer) {
        const QString refusal = runMarginTooLarge(run, printer.pageSizeMm());
        if (!refusal.isEmpty())
            kit::msgAlert(refusal, t(texts::kInformacao));
        return refusal.isEmpty();
    };
    kit::PagePrinter printer;
    if (!marginsFit(printer))
        return PrintResult::MarginTooLarge;
    storeMargins(run.model, run.leftCm, run.topCm);

    // Every label drawn leaves the queue, so the dialog offers no range of pages.
    if (!preview) {
        QString problem;
        if (!kit::choosePrinter(parent, kit::PageChoice::WholeDocument, &problem, kit::DialogUse::Print))
            return problem.isEmpty() ? PrintResult::Cancelled : failedBox(problem);
    }
    printer.beginDocument(t(texts::kDocumentName), preview, parent);
    if (!marginsFit(printer))
        return PrintResult::MarginTooLarge;
    const LabelGeometry *geometry = labelGeometry(run.model);
    if (geometry && !sheetFitsPage(printer, *geometry, run.rows, run.columns)) {
        kit::msgAlert(t(texts::kFolhaNaoCabe).arg(kit::paperName(printer.metrics().paper())), t(texts::kInformacao));
        return PrintResult::PaperTooSmall;
    }
    // Each finished sheet goes to the preview's spool or to the printer at once, so a queue of any
    // length takes the memory of one sheet; the box says how many sheets are made.
    kit::ProgressBox progress(t(preview ? texts::kGerandoPrevisao : texts::kImprimindo), t(texts::kPaginaN),
                              QStringLiteral("bmpImprimir"));
    const int drawn = drawLabelSheets(
        printer, queue,
        LabelSheet{geometry, run.rows, run.columns, run.leftCm, run.topCm, run.startRow, run.startColumn}, &progress);
    progress.finish();
    const kit::PrintOutcome outcome = printer.endDocument();
    if (!outcome.sent)
        return failedBox(outcome.problem, outcome.mayHavePrinted);
    consumeLabels(drawn);
    if (!outcome.pdfPath.isEmpty())
        kit::msgInfo(t(texts::kGravadoNoArquivo) + QDir::toNativeSeparators(outcome.pdfPath));
    core::areaOf("ETI").setOrder(2);
    return PrintResult::Sent;
}

} // namespace reports::labels
