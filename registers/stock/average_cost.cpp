#include "registers/stock/average_cost.h"

#include "registers/products/product_prices.h"

#include "platform/text/number.h"

namespace registers {

namespace {

struct CostRule {
    int direction;            // +1 goods come in, -1 goods go back
    bool negativeStockAsZero; // the movements typed on screen and the receipt ignore a deficit
    bool roundToCostDecimals; // only the entry screen shows and stores the rounded cost
};

constexpr CostRule kEntry{+1, true, true};
constexpr CostRule kEntryReversal{-1, true, true};
constexpr CostRule kReceipt{+1, true, false};
constexpr CostRule kReceiptReversal{-1, false, false};
constexpr CostRule kDeletedEntry{-1, false, false};
constexpr CostRule kDeletedEntryReversal{+1, false, false};

double averageCost(const CostRule &rule, const CostInputs &in, int costDecimals)
{
    const double stock = rule.negativeStockAsZero && in.stock < 0 ? 0 : in.stock;
    const double cost =
        text::safeDivide(in.cost * stock + rule.direction * in.lineValue, stock + rule.direction * in.quantity);
    return rule.roundToCostDecimals ? text::roundDecimal(cost, costDecimals) : cost;
}

} // namespace

double entryAverageCost(const CostInputs &in, int costDecimals) { return averageCost(kEntry, in, costDecimals); }
double entryReversalAverageCost(const CostInputs &in, int costDecimals)
{
    return averageCost(kEntryReversal, in, costDecimals);
}
double receiptAverageCost(const CostInputs &in) { return averageCost(kReceipt, in, 0); }
double receiptReversalAverageCost(const CostInputs &in) { return averageCost(kReceiptReversal, in, 0); }
double deletedEntryAverageCost(const CostInputs &in) { return averageCost(kDeletedEntry, in, 0); }
double deletedEntryReversalAverageCost(const CostInputs &in) { return averageCost(kDeletedEntryReversal, in, 0); }

double marginOnCost(double cost, double salePrice) { return CALCMARGEM(cost, salePrice); }

} // namespace registers
