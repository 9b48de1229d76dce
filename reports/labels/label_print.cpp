#include "reports/labels/label_print.h"

#include "reports/labels/label_layout.h"
#include "reports/labels/label_queue.h"
#include "reports/labels/label_sheet.h"
#include "reports/labels/label_texts.h"

#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"

namespace reports::labels {

namespace {
QString t(const char16_t *text) { return QString::fromUtf16(text); }
} // namespace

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

PrintResult IMPRIMIRCODBAR(const QString &mode, const LabelRun &run, QWidget *parent)
{
    const QList<QueuedLabel> queue = queuedLabels();
    if (queue.isEmpty()) {
        kit::msgInfo(t(texts::kFilaVazia), t(texts::kInformacao));
        return PrintResult::EmptyQueue;
    }
    storeMargins(run.model, run.leftCm, run.topCm);

    const bool preview = mode == QLatin1String("T");
    if (!preview && !kit::choosePrinter(parent))
        return PrintResult::Cancelled;
    kit::PagePrinter printer;
    printer.beginDocument(t(texts::kDocumentName), preview, parent);
    const int drawn = drawLabelSheets(printer, queue,
                                      LabelSheet{labelGeometry(run.model), run.rows, run.columns, run.leftCm, run.topCm,
                                                 run.startRow, run.startColumn});
    if (!printer.endDocument().sent) {
        kit::msgAlert(t(texts::kImpressaoFalhou), t(texts::kInformacao));
        return PrintResult::Failed;
    }
    consumeLabels(drawn);
    core::areaOf("ETI").setOrder(2);
    return PrintResult::Sent;
}

} // namespace reports::labels
