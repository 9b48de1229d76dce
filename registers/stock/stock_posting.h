// The one routine that posts a stock movement: the movement row in MMC and the change of the
// product in PRO, for the entry and exit screens and for every other stock operation.
//
// postMovement, in this order:
//   1. seeks the product (PRO order 1) and locks its row, which re-reads it; a lock not had
//      writes nothing (ProductLocked); a product gone writes nothing (ProductMissing), unless
//      the options let the movement be written without it;
//   2. asks the plan for the product's change, computed from the row as it stands now; a plan
//      that refuses writes nothing (Refused);
//   3. checks that every value fits its field, or writes nothing (ValueTooLarge, naming it);
//   4. under the movement-number lock (NewCodeLock on MMC, so that two workstations never take
//      the same number): number = highest MMC_Codint in order 8 plus 1 (1 on an empty table),
//      appends the row, commits, unlocks; a lock not had writes nothing (MovementNotWritten);
//   5. writes the product's change, commits, unlocks;
//   6. GERA_LOG with the log text (when it is not empty).
// Steps 4 to 6 are one unit of work (dbf::WorkUnit): a crash between their writes leaves none,
// and a write that fails (a full disk) or is refused (an index held elsewhere) after the first
// one puts back what was written, byte for byte, and answers NotWritten with the reason in
// Portuguese. Callers that post several movements as one operation (an order receipt) wrap them
// in their own WorkUnit: the postings inside it then count only as part of it, and one that
// stops on NotWritten gives the whole unit up (dbf::Engine::abandonUnit).
// PRO and MMC must be open; their orders are put back.
#pragma once

#include "platform/text/date.h"

#include <QString>

#include <functional>
#include <optional>

namespace dbf {
class Error;
class WorkArea;
class WorkUnit;
} // namespace dbf

namespace text {
class Quotient;
}

namespace registers {

inline constexpr int kStockCodeWidth = 10;

// The trimmed code right-aligned to 10, the form in which product codes are stored.
QString stockProductCode(const QString &typed);

struct MovementRow {
    QString codPro;      // stored as stockProductCode
    QString doc;         // MMC_Doc (first 10 characters)
    QChar oper;          // "E", "T", "S" or "R"
    double quantity = 0; // MMC_Quant, as typed
    text::Date date;     // MMC_Data
    double value = 0;    // MMC_Valor, the line value
    QString codTis;      // MMC_CodTIS, exits only
    QString codFor;      // MMC_CodFor, entries only
};

// What the posting writes on the product; fields left empty are not written.
struct ProductChange {
    double quantity = 0;                    // PRO_Quant
    std::optional<double> cost;             // PRO_PCusto
    std::optional<double> margin;           // PRO_Margem
    bool marginBelowZero = false;           // the margin before its rounding is below 0 (for the boxes)
    std::optional<double> salePrice;        // PRO_PVenda
    std::optional<text::Date> lastPurchase; // PRO_UComp
    std::optional<QString> lastSupplier;    // PRO_CodFor
};

// Sets the change's margin from its exact value: PRO_Margem rounded once, and whether it is below 0.
void setMargin(ProductChange &change, const text::Quotient &margin);

// Decides the change from the product row, locked and re-read; nothing refuses the posting.
using ProductPlan = std::function<std::optional<ProductChange>(const dbf::WorkArea &pro)>;

enum class PostResult { Posted, ProductMissing, ProductLocked, Refused, ValueTooLarge, MovementNotWritten, NotWritten };

struct Posting {
    PostResult result = PostResult::Posted;
    double number = 0; // the movement number written
    QString field;     // ValueTooLarge: the field whose value does not fit (MMC_Valor, ...)
    QString reason;    // NotWritten: why, with the file's name (core::engineErrorCause)
};

struct PostOptions {
    // The order receipt records the movement even for a product that no longer exists.
    bool movementWithoutProduct = false;
};

[[nodiscard]] Posting postMovement(const MovementRow &row, const ProductPlan &plan, const QString &logText,
                                   const PostOptions &options = {});

// The number the next movement gets: highest MMC_Codint in order 8 plus 1, or 1 (no lock).
double nextMovementNumber(dbf::WorkArea &mmc);

// True when the value, rounded to the field's decimals, fits the numeric field's width.
bool fitsField(const dbf::WorkArea &area, const char *field, double value);

// Gives up a unit in which a write failed or was refused (what it wrote is put back) and returns
// why, with the file's name (core::engineErrorCause): the NotWritten reason of a stock operation.
QString givenUpOver(dbf::WorkUnit &unit, const dbf::Error &error);

} // namespace registers
