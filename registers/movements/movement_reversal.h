// Deleting a stock movement and undoing what it did to its product: the stock always, and for
// entries ("E") and entry reversals ("T") the weighted average cost and the margin, recomputed
// from the product as it stands now (every later movement included), exactly, and rounded only to
// the decimals of the fields that store them.
//
// revertMovement works on MMC's current row, in this order:
//   1. no current row: NoMovement;
//   2. seeks the movement's product (PRO order 1) and locks its row, which re-reads it; not
//      there (or deleted meanwhile): ProductMissing; lock not had: ProductLocked;
//   3. locks the movement row, which re-reads it; lock not had: MovementLocked; deleted by another
//      workstation meanwhile: MovementGone (undoing it twice would count it twice);
//   4. computes the change (reversalChange); an operation it does not know: UnknownOperation;
//   5. checks that every value fits its field (ValueTooLarge, naming it);
//   6. writes the product and commits, GERA_LOG, marks the movement deleted and commits, unlocks.
// Steps 1-5 write nothing. Both rows are locked before the first write, so no other workstation
// can change the product or delete the movement between the two writes, and step 6 is one unit of
// work (dbf::WorkUnit): a crash inside it leaves the product, the log and the movement as they
// were, and so does a write that fails (a full disk) or is refused (an index held elsewhere)
// inside it: NotWritten, with the reason in Portuguese. PRO and MMC must be open; PRO's order is put back, MMC stays on the deleted row (the
// caller moves its grid off it).
#pragma once

#include "registers/stock/stock_posting.h"

#include <QString>

#include <optional>

namespace registers {

// The movement as stored and the product as it stands now.
struct ReversalInputs {
    QChar oper;
    double quantity = 0;  // q, MMC_Quant
    double lineValue = 0; // V, MMC_Valor
    double stock = 0;     // Q, PRO_Quant
    double cost = 0;      // C, PRO_PCusto
    double salePrice = 0; // P, PRO_PVenda
};

// The product's new values: quantity always, cost and margin for "E" and "T"; nothing for an
// operation that is none of "E", "T", "S", "R" (compared exactly).
std::optional<ProductChange> reversalChange(const ReversalInputs &in);

enum class RevertResult {
    Reverted,
    NoMovement,
    ProductMissing,
    ProductLocked,
    MovementLocked,
    MovementGone,
    UnknownOperation,
    ValueTooLarge,
    NotWritten
};

struct Reversal {
    RevertResult result = RevertResult::Reverted;
    QString field;                // ValueTooLarge: the product field whose value does not fit
    QString reason;               // NotWritten: why, with the file's name (core::engineErrorCause)
    QString codigo, desc;         // the product as re-read (PRO_Codigo, PRO_Desc with its blanks)
    bool marginBelowZero = false; // the margin written ("E" and "T"), before its rounding, is below 0
};

[[nodiscard]] Reversal revertMovement();

} // namespace registers
