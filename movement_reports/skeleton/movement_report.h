// A movement report that lists the movement table directly, one movement per line (or two lines
// and a rule), as data, and the one run that prints it:
//
//   preview defaults -> open the tables -> order and scope of the period -> nothing in it? (alert
//   "Informação", close, no output) -> page header, column header(s), rule, period line, rule ->
//   movements in key order, the page test before each one (skipped ones too) -> rule -> totals
//   (no page test, unless the report sets one) -> FINALIZA_RELATORIO -> clear the scope, close the
//   tables (all, or only those the run opened when its dialog holds a register open).
//
// A report limited to some operations skips the others; a period that holds only other operations
// prints the headings and zero totals.
#pragma once

#include "core/settings/settings.h"
#include "movement_reports/skeleton/movement_tables.h"
#include "movement_reports/skeleton/operation_totals.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace movement_reports {

// One column of a movement's first line, after `gap` blanks (one unless said; none before the first).
struct MovementColumn {
    enum Kind {
        Code,        // MMC_CodPro (10)
        Description, // the first `width` characters of the product's description (blanks when absent)
        Label,       // the six-character operation label
        Document,    // MMC_Doc (10)
        Date,        // MMC_Data as dd/mm/yyyy
        Quantity,    // MMC_Quant under `mask`, else AMB_PICTUREQ13
        Value,       // MMC_Valor under `mask`, else the report's value mask, else the operation's
                     // mask of `maskWidth`
        UnitValue,   // MMC_Valor / MMC_Quant (0 for no quantity) under `mask`
        Partner,     // the supplier or exit-type code (6) + "/" + the first `width` characters of its name
        PartnerCode, // the code alone (6)
        PartnerName, // the first `width` characters of the name
    };
    Kind kind;
    int width = 0;
    int gap = 1;
    QString core::Settings::*mask = nullptr;
    int maskWidth = 10;
};

// The supplier (entries) or exit type (exits) of each movement, in the columns, and with
// `ownLine` as a second line under it: code + "/" + name (50), then a rule.
struct PartnerLine {
    enum Kind { None, Supplier, ExitType };
    Kind kind = None;
    bool ownLine = true;
};

struct MovementReport {
    QStringList tables; // opened when missing
    ClosePolicy close = ClosePolicy::AllTables;
    QString title;
    QStringList columnHeaders; // the first plain bold, the second too (both on every page)
    // One-product reports: the product code as received; the product line "Produto:" + code + "/"
    // + its description follows the period line on every page.
    QString product;
    const char *tag = "MMC001";
    QString operationPrefix; // scope keys: prefix + yyyymmdd (MMC005: the operation)
    QString emptyMessage = QStringLiteral("Nenhuma Movimentação nesse período");
    // The operations printed and summed, others skipped; empty: every movement is printed (one of
    // an unknown operation with a blank label, counted nowhere).
    QString operations;
    std::vector<MovementColumn> columns;
    QString core::Settings::*valueMask = nullptr; // null: by each movement's operation
    PartnerLine partner;                          // with it, a rule follows every movement
    std::vector<TotalLine> totals;
    bool quantitiesAlways = false; // quantity totals whatever AMB_RELMOVQ says
    // When set: after the last movement, a line position above this many line heights moves the
    // totals to a new page (its headings without the closing rule).
    int totalsPageTest = 0;
    int pageLimit = 58;
};

// Runs `report` for the period (both days included) to `destination` ("T", "I", "X", "P").
// Returns false when nothing was produced (a table could not be opened, or the period is empty).
bool runMovementReport(const MovementReport &report, const QString &destination, const QDate &start, const QDate &end,
                       const core::Settings &settings = core::amb());

// Registers each procedure with the dispatcher: its body asks `reportOf` for the report of its
// arguments after the destination and the two dates, and runs it for that period (nothing for
// arguments it does not take).
using MovementReportOf =
    std::function<std::optional<MovementReport>(const QString &procedure, const QVariantList &extra)>;
void registerMovementProcedures(const QStringList &procedures, const MovementReportOf &reportOf);

} // namespace movement_reports
