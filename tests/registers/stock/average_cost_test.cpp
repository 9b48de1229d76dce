// The weighted-average-cost variants as one table: the worked examples of the entry screen, the
// movement maintenance and the purchase-order receipt and cancellation.
#include "registers/stock/average_cost.h"
#include "registers/products/product_prices.h"

#include <gtest/gtest.h>

#include <functional>

using namespace registers;

namespace {

// Runs every weighted-average-cost variant from one table: each case gives a variant a stock, a
// stored cost, a movement quantity and a line value, rounds the resulting quotient to 12 decimals
// and compares it with the expected cost within 1e-9. entry and entryReversal capture the cost
// decimals in a lambda, so the rounded variants have the same signature as the unrounded ones. A
// second test checks the margin as the markup on cost.
struct CostCase {
    const char *what;
    std::function<text::Quotient(const CostInputs &)> variant;
    double stock, cost, quantity, lineValue;
    double expected;
};

auto entry(int decimals)
{
    return [decimals](const CostInputs &in) { return text::Quotient(entryAverageCost(in, decimals)); };
}
auto entryReversal(int decimals)
{
    return [decimals](const CostInputs &in) { return text::Quotient(entryReversalAverageCost(in, decimals)); };
}

CostInputs inputs(double stock, double cost, double quantity, double lineValue)
{
    using text::Decimal;
    return {Decimal::of(stock), Decimal::of(cost), Decimal::of(quantity), Decimal::of(lineValue)};
}

} // namespace

TEST(AverageCost, EveryVariantOnItsWorkedExamples)
{
    // Traced: an entry is (20 × 2 + 50) / (20 + 10) = 3.00. A reversal of the whole stock is 0 /
    // 0, expected as 0. A deleted entry keeps a stock of −2: (−2 × 3 − 6) / (−2 − 2) = 3.00.
    const CostCase cases[] = {
        {"entry 10 at 5.00 on 20 at 2.00", entry(2), 20, 2, 10, 50, 3.00},
        {"entry on a negative stock counts it as 0", entry(2), -5, 2, 10, 30, 3.00},
        {"entry rounded to 2 cost decimals", entry(2), 1, 1, 2, 4, 1.67},
        {"entry rounded to 4 cost decimals", entry(4), 1, 1, 2, 4, 1.6667},
        {"entry of nothing on nothing divides by zero", entry(2), 0, 2, 0, 0, 0},
        {"entry reversal of 4 at 3.00 on 10 at 3.00", entryReversal(2), 10, 3, 4, 12, 3.00},
        {"entry reversal of the whole stock", entryReversal(2), 10, 3, 10, 30, 0},
        {"entry reversal above the cost goes negative", entryReversal(2), 10, 3, 4, 40, -1.67},
        {"entry reversal on a negative stock counts it as 0", entryReversal(2), -2, 3, 4, 12, 3.00},
        {"receipt 5 at 4.00 on 15 at 2.00", receiptAverageCost, 15, 2, 5, 20, 2.5},
        {"receipt on a negative stock counts it as 0", receiptAverageCost, -3, 5, 4, 24, 6.0},
        {"receipt is not rounded", receiptAverageCost, 10, 2, 5, 15, 35.0 / 15},
        {"cancelled receipt back to 15 at 2.00", receiptReversalAverageCost, 20, 2.5, 5, 20, 2.0},
        {"cancelled receipt keeps a negative result's stock as stored", receiptReversalAverageCost, 1, 6, 4, 24, 6.0},
        {"cancelled receipt of the whole stock", receiptReversalAverageCost, 5, 4, 5, 20, 0},
        {"deleted entry back to 20 at 2.00", deletedEntryAverageCost, 30, 3, 10, 50, 2.00},
        {"deleted entry of the whole stock", deletedEntryAverageCost, 10, 3, 10, 30, 0},
        {"deleted entry on a negative stock uses it as stored", deletedEntryAverageCost, -2, 3, 2, 6, 3.00},
        {"deleted entry reversal back to 10 at 3.00", deletedEntryReversalAverageCost, 6, 3, 4, 12, 3.00},
    };
    // Each case's description is streamed into the failure message, so a mismatch names its row.
    for (const CostCase &c : cases)
        EXPECT_NEAR(c.variant(inputs(c.stock, c.cost, c.quantity, c.lineValue)).rounded(12).toDouble(), c.expected,
                    1e-9)
            << c.what;
}

TEST(AverageCost, MarginIsTheMarkupOnCost)
{
    using text::Decimal;
    // The margin is price × 100 / cost − 100: 4.50 on 3.00 gives 50, 4.50 on 2.00 gives 125, and a
    // zero cost gives −100.
    auto margin = [](double cost, double price) { return marginOnCost(Decimal::of(cost), Decimal::of(price)); };
    EXPECT_DOUBLE_EQ(storedMargin(margin(3.00, 4.50)), 50);
    EXPECT_DOUBLE_EQ(storedMargin(margin(2.00, 4.50)), 125);
    // Left unstored, 10 on 3.00 is 233.333…, so it is checked at 6 decimals.
    EXPECT_DOUBLE_EQ(margin(3.00, 10).rounded(6).toDouble(), 233.333333);
    EXPECT_DOUBLE_EQ(storedMargin(margin(0, 4.50)), -100);
}
