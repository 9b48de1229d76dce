// A movement report that lists the movement table directly, one movement per line (or two lines
// and a rule), as data, and the one run that prints it:
//
//   preview defaults -> open the tables -> order and scope of the period -> nothing in it? (alert
//   "Informação", close, no output) -> page header, column header(s), rule, period line, rule ->
//   movements in key order, the page test before each one (skipped ones too) -> rule -> totals
//   (no page test) -> FINALIZA_RELATORIO -> clear the scope, close the tables.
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

#include <vector>

namespace dbf { class WorkArea; }

namespace movement_reports {

// One column of a movement's first line; columns are joined by one blank.
struct MovementColumn {
    enum Kind {
        Code,         // MMC_CodPro (10)
        Description,  // the first `width` characters of the product's description (blanks when absent)
        Label,        // the six-character operation label
        Document,     // MMC_Doc (10)
        Date,         // MMC_Data as dd/mm/yyyy
        Quantity,     // MMC_Quant under AMB_PICTUREQ13
        Value,        // MMC_Valor under the report's value mask, else the operation's width-10 mask
    };
    Kind kind;
    int width = 0;
};

// A second line under each movement: code + "/" + the name of the supplier or exit type (50).
struct PartnerLine {
    enum Kind { None, Supplier, ExitType };
    Kind kind = None;
};

struct MovementReport {
    QStringList tables;               // opened when missing; every table is closed at the end
    QString title;
    QStringList columnHeaders;        // the first plain bold, the second too (both on every page)
    const char *tag = "MMC001";
    QString operationPrefix;          // scope keys: prefix + yyyymmdd (MMC005: the operation)
    QString emptyMessage = QStringLiteral("Nenhuma Movimentação nesse período");
    // The operations printed and summed, others skipped; empty: every movement is printed (one of
    // an unknown operation with a blank label, counted nowhere).
    QString operations;
    std::vector<MovementColumn> columns;
    QString core::Settings::*valueMask = nullptr; // null: by each movement's operation
    PartnerLine partner;              // with it, a rule follows every movement
    std::vector<TotalLine> totals;
    int pageLimit = 58;
};

// Runs `report` for the period (both days included) to `destination` ("T", "I", "X", "P").
// Returns false when nothing was produced (a table could not be opened, or the period is empty).
bool runMovementReport(const MovementReport &report, const QString &destination, const QDate &start,
                       const QDate &end, const core::Settings &settings = core::amb());

} // namespace movement_reports
