#include "movement_reports/skeleton/scratch_report.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/read_batch.h"
#include "platform/kit/boxes.h"
#include "reports/keys/dispatcher.h"
#include "reports/layer/report_layer.h"
#include "reports/layer/report_progress.h"
#include "reports/preview/txt_preview.h"
#include "reports/skeleton/line_layout.h"
#include "reports/skeleton/line_text.h"
#include "reports/skeleton/report_skeleton.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <optional>

namespace movement_reports {

namespace {

// TRE rows are 870 bytes: a block of them stays under 1 MB until it is written. Blocks of 4096 or
// 8192 rows spare a few writes to a report of a few rows per movement, but slow one of a row per
// movement and raise every scratch report's peak memory by 7 to 15 MB.
constexpr uint32_t kRowsPerWrite = 1024;

constexpr int kQuantityDecimals = 3, kValueDecimals = 2; // TRE_Quant1..4, TRE_Val1..4

class Run {
  public:
    Run(const ScratchReport &report, const QString &destination, const QString &period, const core::Settings &settings)
        : report_(report), dest_(destination), period_(period), ctx_(settings), today_(reports::skeleton::reportDate()),
          totalPictures_(settings, report.quantitiesAlways)
    {
    }

    void print(dbf::WorkArea &tre)
    {
        ctx_.NLIN = 0;
        ctx_.NCOL = 0;
        ctx_.NPAG = 1;
        ctx_.CCABEC = report_.columnHeaders.value(0);
        ctx_.CCABEC2 = report_.columnHeaders.value(1);
        const bool empty = tre.eof();
        bind(tre);
        group_.assign(groupOf(tre));
        heading_ = report_.heading ? report_.heading(tre) : QString();
        reports::CABECALHO(ctx_, report_.title, today_, ctx_.NPAG, dest_, true);
        printColumnHeaders();
        printSubHeadings();
        // The batch ends with the walk: the screen preview that follows waits for the user.
        std::optional<dbf::ReadBatch> batch(std::in_place, tre);
        for (; !tre.eof(); tre.skip()) {
            reports::ReportProgress::rowRead();
            const std::string_view group = groupOf(tre); // the row's bytes, until the next skip
            if (ctx_.pageFull(report_.pageLimit)) {
                newPage();
                if (!report_.groupField || reports::skeleton::sameBytes(group, group_))
                    printSubHeadings();
            }
            if (report_.groupField && !reports::skeleton::sameBytes(group, group_)) {
                closeGroup();
                group_.assign(group);
                heading_ = report_.heading ? report_.heading(tre) : QString();
                reports::IDESTAQUE(ctx_, heading_);
                reports::ILINHA(ctx_);
            }
            const QString operation = report_.operation ? report_.operation(tre) : QString();
            if (!report_.operations.isEmpty() &&
                (operationIndex(operation) < 0 || !report_.operations.contains(operation)))
                continue;
            addToSums(tre, operation);
            report_.lines(tre, lines_);
            for (const QString &line : std::as_const(lines_))
                reports::IDADOS(ctx_, line);
            if (report_.ruleAfterRow)
                reports::ILINHA(ctx_);
        }
        batch.reset();
        // The totals stand inside the pass over TRE: none when it held no row.
        if (!empty) {
            if (report_.groupField)
                closeGroup();
            for (int i = report_.rulesBeforeTotals.value_or(report_.groupField ? 0 : 1); i > 0; --i)
                reports::ILINHA(ctx_);
            for (const QString &line : totalTexts(report_.totals, sums_, totalPictures_))
                reports::IDESTAQUE(ctx_, line);
            if (report_.finalRule)
                reports::ILINHA(ctx_);
        }
        reports::FINALIZA_RELATORIO(ctx_, dest_, report_.title);
    }

  private:
    // The TRE columns read on every row, found once.
    void bind(const dbf::WorkArea &tre)
    {
        using reports::skeleton::fieldIndexOf;
        static const char *const kPairs[4][2] = {{"TRE_Quant1", "TRE_Val1"},
                                                 {"TRE_Quant2", "TRE_Val2"},
                                                 {"TRE_Quant3", "TRE_Val3"},
                                                 {"TRE_Quant4", "TRE_Val4"}};
        for (size_t i = 0; i < 4; ++i) {
            quantities_[i] = fieldIndexOf(tre, kPairs[i][0]);
            values_[i] = fieldIndexOf(tre, kPairs[i][1]);
        }
        groupIndex_ = report_.groupField ? fieldIndexOf(tre, report_.groupField) : -1;
    }

    void addToSums(const dbf::WorkArea &tre, const QString &operation)
    {
        if (!report_.fourPairs) {
            const text::Decimal value = reports::skeleton::storedDecimal(tre, values_[0]);
            const text::Decimal quantity = reports::skeleton::storedDecimal(tre, quantities_[0]);
            sums_.add(operation, value, quantity);
            groupSums_.add(operation, value, quantity);
            return;
        }
        static const QString kOperations[4] = {QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("T"),
                                               QStringLiteral("R")};
        for (size_t i = 0; i < 4; ++i)
            sums_.add(kOperations[i], reports::skeleton::storedDecimal(tre, values_[i]),
                      reports::skeleton::storedDecimal(tre, quantities_[i]));
    }

    // The row's group as stored (compared only), read in place.
    std::string_view groupOf(const dbf::WorkArea &tre) const
    {
        return groupIndex_ >= 0 ? tre.fieldView(groupIndex_) : std::string_view();
    }

    void printColumnHeaders()
    {
        for (const QString &header : report_.columnHeaders)
            reports::IDESTAQUE(ctx_, header);
        reports::ILINHA(ctx_);
    }

    void printSubHeadings()
    {
        if (!report_.subHeadingsFirst)
            reports::IDESTAQUE(ctx_, period_);
        for (const QString &line : report_.subHeadings)
            reports::IDESTAQUE(ctx_, line);
        if (report_.heading)
            reports::IDESTAQUE(ctx_, heading_);
        if (report_.subHeadingsFirst)
            reports::IDESTAQUE(ctx_, period_);
        reports::ILINHA(ctx_);
    }

    void closeGroup()
    {
        reports::ILINHA(ctx_);
        for (const QString &line : totalTexts(report_.groupSubtotals, groupSums_, totalPictures_))
            reports::IDESTAQUE(ctx_, line);
        reports::ILINHA(ctx_);
        groupSums_ = OperationSums();
    }

    void newPage()
    {
        ctx_.EndPage();
        ctx_.StartPage();
        ctx_.NLIN = 0;
        ++ctx_.NPAG;
        reports::CABECALHO(ctx_, report_.title, today_, ctx_.NPAG, dest_, false);
        printColumnHeaders();
    }

    const ScratchReport &report_;
    QString dest_, period_;
    reports::ReportContext ctx_;
    QDate today_;
    QString heading_;
    QStringList lines_; // the current row's, their room kept from row to row
    std::string group_;
    std::array<int, 4> quantities_{}, values_{};
    int groupIndex_ = -1;
    OperationSums sums_, groupSums_;
    TotalPictures totalPictures_;
};

} // namespace

void emptyScratch(dbf::WorkArea &tre)
{
    // TRE is this workstation's own table, opened exclusively: emptied at once, not row by row.
    tre.zap();
}

void ScratchSums::sum(Row &row, const text::Decimal &quantity, const text::Decimal &value, int pair)
{
    const size_t i = size_t(std::clamp(pair, 1, 4) - 1);
    row.quantities[i] = std::int64_t(
        (text::Decimal(row.quantities[i], kQuantityDecimals) + quantity).rounded(kQuantityDecimals).units());
    row.values[i] =
        std::int64_t((text::Decimal(row.values[i], kValueDecimals) + value).rounded(kValueDecimals).units());
    row.used[i] = true;
}

void ScratchSums::write(dbf::WorkArea &tre)
{
    static const char *const kQuantities[] = {"TRE_Quant1", "TRE_Quant2", "TRE_Quant3", "TRE_Quant4"};
    static const char *const kValues[] = {"TRE_Val1", "TRE_Val2", "TRE_Val3", "TRE_Val4"};
    uint32_t written = tre.recCount();
    for (const Row &row : rows_) {
        if (tre.recCount() >= written + kRowsPerWrite) {
            tre.commit();
            written = tre.recCount();
        }
        if (!tre.append())
            break;
        if (writer_)
            writer_(tre, std::string_view(row.bytes).substr(row.keySize));
        for (size_t i = 0; i < 4; ++i) {
            if (!row.used[i])
                continue;
            tre.setNumber(kQuantities[i], text::Decimal(row.quantities[i], kQuantityDecimals).toDouble());
            tre.setNumber(kValues[i], text::Decimal(row.values[i], kValueDecimals).toDouble());
        }
    }
    // The tags are built next: the sums give their room back first.
    rows_ = {};
    slots_.clear();
}

namespace {

// The report once its tables are open: false when it printed nothing (and said why).
bool printScratchReport(const ScratchReport &report, const QString &destination, const QDate &start, const QDate &end,
                        const core::Settings &settings, MovementTables &tables)
{
    dbf::WorkArea &mmc = tables.movements(report.tag, report.scopePrefix, start, end);
    if (mmc.eof()) {
        kit::msgAlert(report.emptyMessage, QStringLiteral("Informação"));
        return false;
    }
    dbf::WorkArea &tre = core::areaOf("TRE");
    emptyScratch(tre);
    // Each row is written once, without its tags, and the tags are built once after the fill.
    // Every block of rows goes out in print order, so that the print reads TRE in long runs.
    tre.setOrder(0);
    tre.beginFill(tre.tagNumber(report.printTag));
    {
        dbf::ReadBatch batch(mmc);
        uint32_t written = 0;
        for (; !mmc.eof(); mmc.skip()) {
            reports::ReportProgress::rowRead();
            report.fill(mmc, tre);
            // The rows go out a block at a time, so a long period never waits in memory.
            if (tre.recCount() >= written + kRowsPerWrite) {
                tre.commit();
                written = tre.recCount();
            }
        }
    }
    if (report.sums)
        report.sums->write(tre);
    tre.endFill();
    tre.commit();
    if (!report.emptyAfterFill.isEmpty()) {
        tre.setOrder(0);
        tre.goTop();
        if (tre.eof()) {
            kit::msgAlert(report.emptyAfterFill, QStringLiteral("Informação"));
            return false;
        }
    }
    tre.setOrder(tre.tagNumber(report.printTag));
    tre.goTop();

    Run run(report, destination, periodLine(start, end), settings);
    run.print(tre);
    return true;
}

} // namespace

bool runScratchReport(const ScratchReport &report, const QString &destination, const QDate &start, const QDate &end,
                      const core::Settings &settings)
{
    reports::SETMTXTPREVIEW(false, 5, 2, false, true);
    MovementTables tables(report.tables, report.close);
    // (an alias that did not open: the opener has already told the user)
    const bool printed = tables.complete() && printScratchReport(report, destination, start, end, settings, tables);
    tables.end();
    return printed;
}

void registerScratchProcedures(const QStringList &procedures, const ScratchReportOf &reportOf)
{
    for (const QString &procedure : procedures)
        reports::registerReportProcedure(
            procedure, [procedure, reportOf](const QString &destination, const QVariantList &args) {
                if (const std::optional<ScratchReport> report = reportOf(procedure, args.mid(2)))
                    runScratchReport(*report, destination, args.value(0).toDate(), args.value(1).toDate());
            });
}

} // namespace movement_reports
