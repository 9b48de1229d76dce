// A movement report that groups, sorts or sums the movements through the workstation's scratch
// table TRE before printing, as data, and the one run that prints it:
//
//   preview defaults -> open the tables -> order and scope of the period -> nothing in it? (alert
//   "Informação", close, no output) -> empty TRE -> one pass over the movements, each handed to
//   `fill` (TRE filled without its tags, which are built once after the pass; each committed block
//   of rows goes out in print order) -> nothing stored? (the alert after filling, for the reports that
//   have one) -> TRE in print order -> page header, column header(s), rule, period line and
//   sub-headings (in the report's order), the first row's heading, rule -> rows, the page test (57
//   line heights unless said otherwise) before each -> closing block or rule(s) -> totals ->
//   FINALIZA_RELATORIO -> clear the scope, close the tables (all, or only those the run opened).
//
// Reports with several groups break on `groupField`: a changed group prints the closing block of
// the current one (rule, subtotals, rule), the new heading and a rule, and restarts the group sums.
// A new page repeats the period line, the sub-headings and the heading only when its first row is
// still in the current group. A TRE that holds no row prints the headings alone, without totals.
// TRE stores values with two decimals, so every printed value and total is a sum of rounded values.
#pragma once

#include "core/settings/settings.h"
#include "movement_reports/skeleton/hash_slots.h"
#include "movement_reports/skeleton/movement_tables.h"
#include "movement_reports/skeleton/operation_totals.h"
#include "platform/text/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace movement_reports {

using RowText = std::function<QString(const dbf::WorkArea &tre)>;
// The printed line(s) of a row, written over `lines`: the last row's, kept so that their room is reused.
using RowLines = std::function<void(const dbf::WorkArea &tre, QStringList &lines)>;

struct ScratchReport {
    QStringList tables; // MMC, TRE and the registers; opened when missing
    ClosePolicy close = ClosePolicy::AllTables;
    QString title;
    QStringList columnHeaders;
    QStringList subHeadings;       // after the period line (the product or item line)
    bool subHeadingsFirst = false; // they and the heading come before the period line instead
    const char *tag = "MMC001";
    QString scopePrefix; // scope keys: prefix + yyyymmdd
    QString emptyMessage = QStringLiteral("Nenhuma Movimentação nesse período");
    QString emptyAfterFill; // when set: the alert shown instead of a report when nothing was stored
    // Called for every scoped movement: appends or accumulates its TRE row, or leaves it out.
    std::function<void(const dbf::WorkArea &mmc, dbf::WorkArea &tre)> fill;
    std::shared_ptr<class ScratchSums> sums; // summaries: what `fill` summed, written after the pass
    const char *printTag = "TRE005";
    const char *groupField = nullptr; // several groups: the TRE column that breaks them
    RowText heading;                  // the group or item heading of a row; none when empty
    RowLines lines;                   // the printed line(s) of a row
    bool ruleAfterRow = false;        // each row's lines close with a rule
    RowText operation;                // the row's operation, for the sums
    // Sums from TRE_Quant1..4 / TRE_Val1..4 as "E", "S", "T", "R" side by side, not from the row's
    // operation (one row per date).
    bool fourPairs = false;
    QString operations; // when set, rows of other operations are skipped
    std::vector<TotalLine> groupSubtotals, totals;
    bool quantitiesAlways = false;
    // Rules between the last row and the totals; by default one, or none after a closing block.
    std::optional<int> rulesBeforeTotals;
    bool finalRule = false;
    int pageLimit = 57;
};

bool runScratchReport(const ScratchReport &report, const QString &destination, const QDate &start, const QDate &end,
                      const core::Settings &settings = core::amb());

// Registers each procedure with the dispatcher: its body asks `reportOf` for the report of its
// arguments after the destination and the two dates, and runs it for that period (nothing for
// arguments it does not take).
using ScratchReportOf =
    std::function<std::optional<ScratchReport>(const QString &procedure, const QVariantList &extra)>;
void registerScratchProcedures(const QStringList &procedures, const ScratchReportOf &reportOf);

// Empties TRE (zap: it is opened exclusively; the table and its index file shrink).
void emptyScratch(dbf::WorkArea &tre);

// The sums of a summary, kept per key (CP1252 bytes) in the order the keys first occur, each
// addition rounded once from its exact value as TRE stores it (values to two decimals, quantities
// to three), and written to TRE as one row per key after the pass, so the pass itself neither
// seeks nor rewrites TRE.
// A new key keeps the bytes its row's other columns need: `columns` appends them, and is called only
// for a key not seen before; the fill says once how they are written (`writeColumnsWith`). `pair`
// 2..4 sums into TRE_Quant2..4 / TRE_Val2..4 instead of 1.
class ScratchSums {
  public:
    using ColumnWriter = std::function<void(dbf::WorkArea &tre, std::string_view bytes)>;
    void writeColumnsWith(ColumnWriter writer) { writer_ = std::move(writer); }

    template <class Columns>
    void add(std::string_view key, const text::Decimal &quantity, const text::Decimal &value, const Columns &columns,
             int pair = 1)
    {
        const size_t hash = std::hash<std::string_view>()(key);
        Row *row =
            slots_.find(hash, [key](const Row &r) { return std::string_view(r.bytes).substr(0, r.keySize) == key; });
        if (!row) {
            row = &rows_.emplace_back();
            row->bytes = key;
            row->keySize = uint32_t(key.size());
            slots_.add(hash, row);
            columns(row->bytes);
        }
        sum(*row, quantity, value, pair);
    }
    // Appends the rows in order, committed a block at a time, and lets them go with their room.
    void write(dbf::WorkArea &tre);

  private:
    struct Row {
        std::string bytes; // the key, then the columns' bytes
        uint32_t keySize = 0;
        std::array<bool, 4> used{};
        // As TRE stores them: thousandths of a quantity, hundredths of a value.
        std::array<std::int64_t, 4> quantities{}, values{};
    };
    static void sum(Row &row, const text::Decimal &quantity, const text::Decimal &value, int pair);

    ColumnWriter writer_;
    std::deque<Row> rows_; // in the order the keys came; a row keeps its place
    HashSlots<Row> slots_;
};

} // namespace movement_reports
