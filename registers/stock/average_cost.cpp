#include "registers/stock/average_cost.h"

#include "registers/products/product_prices.h"

namespace registers {

namespace {

using text::Decimal;

struct CostRule {
    int direction;            // +1 goods come in, -1 goods go back
    bool negativeStockAsZero; // the movements typed on screen and the receipt ignore a deficit
};

constexpr CostRule kEntry{+1, true};
constexpr CostRule kEntryReversal{-1, true};
constexpr CostRule kReceipt{+1, true};
constexpr CostRule kReceiptReversal{-1, false};
constexpr CostRule kDeletedEntry{-1, false};
constexpr CostRule kDeletedEntryReversal{+1, false};

text::Quotient averageCost(const CostRule &rule, const CostInputs &in)
{
    const Decimal stock = rule.negativeStockAsZero && in.stock.sign() < 0 ? Decimal() : in.stock;
    if (rule.direction > 0)
        return text::Quotient(in.cost * stock + in.lineValue, stock + in.quantity);
    return text::Quotient(in.cost * stock - in.lineValue, stock - in.quantity);
}

} // namespace

// Only the entry screen shows and stores the cost rounded to the cost decimals.
text::Decimal entryAverageCost(const CostInputs &in, int costDecimals)
{
    return averageCost(kEntry, in).rounded(costDecimals);
}
text::Decimal entryReversalAverageCost(const CostInputs &in, int costDecimals)
{
    return averageCost(kEntryReversal, in).rounded(costDecimals);
}
text::Quotient receiptAverageCost(const CostInputs &in) { return averageCost(kReceipt, in); }
text::Quotient receiptReversalAverageCost(const CostInputs &in) { return averageCost(kReceiptReversal, in); }
text::Quotient deletedEntryAverageCost(const CostInputs &in) { return averageCost(kDeletedEntry, in); }
text::Quotient deletedEntryReversalAverageCost(const CostInputs &in) { return averageCost(kDeletedEntryReversal, in); }

double storedCost(const text::Quotient &cost) { return cost.rounded(kPriceDecimals).toDouble(); }

} // namespace registers
