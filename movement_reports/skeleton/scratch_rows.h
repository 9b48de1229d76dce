// The scratch-table rows of the grouped movement reports as data: how a movement is stored in TRE
// (one row per movement, or summed into the row of its product, grouping key and operation) and
// how a stored row prints.
//
// Grouping of a movement:
//   ProductGroup   the product's PRO_CodGRU (TRE_Cod2) and GRP_Desc (TRE_Desc1)
//   SupplierGroup  the group (FOR_CODGRU, TRE_Cod2) of the supplier on the movement and GRF_Desc;
//                  both blank unless the supplier and its group are registered; the supplier's name
//                  and code go to TRE_Desc5 / TRE_Desc6
//   Supplier       MMC_CodFor (TRE_Cod3) and the supplier's name (TRE_Desc1)
//   ExitType       MMC_CodTIS (TRE_Cod3) and the exit type's description (TRE_Desc1)
// A description that is not registered is blank. A movement whose product is not registered is
// left out. One-item reports keep only the movements of their group, supplier or exit type.
#pragma once

#include "core/settings/settings.h"
#include "movement_reports/skeleton/scratch_report.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace movement_reports {

enum class Grouping { ProductGroup, SupplierGroup, Supplier, ExitType };

struct Filling {
    Grouping grouping = Grouping::ProductGroup;
    QString keep;                // when set, only these operations (compared exactly)
    std::optional<QString> item; // one-item reports: the code kept
    // Summaries: a row per key of this tag (TRE006, TRE012 or TRE013), summed; null: a row per movement.
    const char *accumulateTag = nullptr;
    bool label = false;            // TRE_Desc3: the operation label
    bool operation = false;        // TRE_Oper
    bool operationInDesc5 = false; // TRE_Desc5: the operation code
    bool itemColumns = true;       // false: TRE_Cod3 and TRE_Desc1 stay blank
};

using MovementFill = std::function<void(const dbf::WorkArea &mmc, dbf::WorkArea &tre)>;

// Summaries (an accumulate tag) sum into `sums`, which the run writes to TRE after the pass.
MovementFill movementFilling(const Filling &filling, const std::shared_ptr<ScratchSums> &sums = nullptr);

// The TRE column that breaks the groups, and the heading of a row's group ("Grupo:",
// "Fornecedor:", "Tipo de Saídas:" + code + "/" + description).
const char *groupField(Grouping grouping);
RowText groupHeading(Grouping grouping);
// The heading of one supplier or exit type from its code, looked up when the run prints it.
RowText itemHeading(Grouping grouping, const QString &code);

// One column of a printed row, after `gap` blanks (none before the first).
struct RowColumn {
    enum Kind {
        Code,           // TRE_Codigo (10)
        Description,    // the first `width` characters of TRE_Desc2
        Label,          // the first 6 characters of TRE_Desc3
        OperationLabel, // the label of the operation in TRE_Oper
        Name,           // the first `width` characters of TRE_Desc1
        Document,       // the first 10 characters of TRE_Desc4
        Date,           // TRE_Data1 as dd/mm/yyyy
        Quantity,       // TRE_Quant1 under `mask`
        Value,          // TRE_Val1 under `mask`, else the row operation's value mask of `maskWidth`
        Supplier,       // TRE_Desc6 (6) + "/" + the first `width` characters of TRE_Desc5
    };
    Kind kind;
    int width = 0;
    int gap = 1;
    QString core::Settings::*mask = nullptr;
    int maskWidth = 14;
};

struct RowLayout {
    std::vector<RowColumn> first, second{};  // second: a second line per row
    const char *operationField = "TRE_Oper"; // the row's operation, for the value masks
};

// The lines of the rows of one run: TRE's fields and the settings' masks are read on its first row.
RowLines rowLines(const RowLayout &layout);

// The row's operation for the sums: from the label in TRE_Desc3, from a code field, or fixed (the
// field found on the first row of the run).
RowText operationFromLabel();
RowText operationFromField(const char *field);
RowText fixedOperation(char operation);

} // namespace movement_reports
