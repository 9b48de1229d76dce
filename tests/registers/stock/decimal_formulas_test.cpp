// The stock and price formulas on half-way values: a table of ties through the real routines, and
// each formula against the exact integer model (tests/support/exact_model.h) on 100,000 random
// cases, with the operands as a user types them or a table stores them.
#include "registers/products/product_prices.h"
#include "registers/stock/average_cost.h"
#include "registers/stock/line_value.h"

#include "tests/support/exact_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace registers;
using text::Decimal;
using text::Quotient;
namespace model = exact_model;

namespace {

CostInputs inputs(double stock, double cost, double quantity, double lineValue)
{
    return {Decimal::of(stock), Decimal::of(cost), Decimal::of(quantity), Decimal::of(lineValue)};
}

TEST(DecimalFormulas, TiesRoundAwayFromZeroFromTheExactResult)
{
    const model::TieCase<double> cases[] = {
        // Cancelling a receipt of 5 at 3.00 into 10 at 2.00 (cost 2.3333 after it): 1.99995.
        {"cancelled receipt, a cost of four decimals",
         [] { return storedCost(receiptReversalAverageCost(inputs(15, 2.3333, 5, 15))); }, 2.0},
        {"entry at 2 cost decimals: (1.7535 x 19 + 2.2485 x 11) / 30 = 1.935",
         [] { return entryAverageCost(inputs(19, 1.7535, 11, lineValue(11, 2.2485).toDouble()), 2).toDouble(); }, 1.94},
        {"entry at 4 cost decimals: 2.68385",
         [] { return entryAverageCost(inputs(5, 3.2234, 3, lineValue(3, 1.7846).toDouble()), 4).toDouble(); }, 2.6839},
        {"entry reversal going negative: (1 x 20 - 36.75) / 10 = -1.675",
         [] { return entryReversalAverageCost(inputs(20, 1, 10, 36.75), 2).toDouble(); }, -1.68},
        {"deleted entry: (2.0001 x 4 - 4.0005) / 2 = 1.99995",
         [] { return storedCost(deletedEntryAverageCost(inputs(4, 2.0001, 2, 4.0005))); }, 2.0},
        {"margin: 6.552 x 100 / 0.3584 - 100 = 1728.125", [] { return storedMargin(CALCMARGEM(0.3584, 6.552)); },
         1728.13},
        {"a negative margin: 1.1249 x 100 / 2 - 100 = -43.755", [] { return storedMargin(CALCMARGEM(2, 1.1249)); },
         -43.76},
        {"sale price: (189 / 100 + 1) x 2.085 = 6.02565", [] { return CALCPVENDA(2.085, 189).rounded(4).toDouble(); },
         6.0257},
        {"a line value: 1.5 x 0.0333 = 0.04995", [] { return storedLineValue(1.5, 0.0333); }, 0.05},
        {"a negative line value", [] { return storedLineValue(-2.5, 0.0021); }, -0.0053},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result(), c.expected) << c.what;
}

// Operands as the tables hold them: stock and quantities of 3 decimals, costs and prices of 4,
// margins of 2. Half the cases are short (two significant digits), where halves are frequent.
struct Draw {
    std::mt19937_64 rng;
    bool shortCase = false;
    model::Int value(int digits, bool negative = false)
    {
        if (!shortCase)
            return model::draw(rng, digits, negative);
        return model::draw(rng, 2, negative) * model::pow10(int(rng() % 4));
    }
    model::Int quantity(bool negative = false) { return value(8, negative); }
    model::Int money(int digits = 9) { return value(digits); }
};

struct Tally {
    int cases = 0, differences = 0, ties = 0;
};

void expectAgreement(const char *formula, const Tally &t)
{
    EXPECT_EQ(t.differences, 0) << formula;
    EXPECT_GT(t.ties, t.cases / 1000) << formula << ": the random cases must meet halves";
}

TEST(DecimalFormulas, EveryAverageCostAgreesWithTheExactModel)
{
    struct Variant {
        const char *name;
        int direction;
        bool negativeStockAsZero;
        int decimals; // -1: the exact quotient, stored at PRO_PCusto's 4
        std::function<Decimal(const CostInputs &, int)> cost;
    };
    auto stored = [](text::Quotient (*f)(const CostInputs &)) {
        return [f](const CostInputs &in, int) { return f(in).rounded(kPriceDecimals); };
    };
    const Variant variants[] = {
        {"entry", +1, true, 2, entryAverageCost},
        {"entry reversal", -1, true, 2, entryReversalAverageCost},
        {"receipt", +1, true, -1, stored(receiptAverageCost)},
        {"receipt reversal", -1, false, -1, stored(receiptReversalAverageCost)},
        {"deleted entry", -1, false, -1, stored(deletedEntryAverageCost)},
        {"deleted entry reversal", +1, false, -1, stored(deletedEntryReversalAverageCost)},
    };
    Draw draw{std::mt19937_64(20261205)};
    for (const Variant &v : variants) {
        Tally t;
        for (; t.cases < 100000; ++t.cases) {
            draw.shortCase = t.cases % 2;
            const int decimals = v.decimals < 0 ? kPriceDecimals : 2 + t.cases % 3; // AMB_CASASPC 2 to 4
            const model::Int Q = draw.quantity(true), C = draw.money(), q = draw.quantity(), unit = draw.money(8);
            const model::Int V = q * unit; // 7 decimals
            // (C x Q' + s x V) / (Q' + s x q): the numerator in 10^-7, the divisor in 10^-3.
            const model::Int stock = v.negativeStockAsZero && Q < 0 ? 0 : Q;
            const model::Int n = C * stock + v.direction * V, d = stock + v.direction * q;
            // At `decimals`: n x 10^decimals / (d x 10^4).
            const model::Int expected = model::roundedDivision(n * model::pow10(decimals), d * 10000);
            t.ties += model::isTie(n * model::pow10(decimals), d * 10000);
            const CostInputs in{Decimal::of(model::toDouble(Q, 3)), Decimal::of(model::toDouble(C, 4)),
                                Decimal::of(model::toDouble(q, 3)),
                                lineValue(model::toDouble(q, 3), model::toDouble(unit, 4))};
            Decimal::Units got = 0;
            if (!v.cost(in, decimals).unitsAt(decimals, got) || got != expected)
                ++t.differences;
        }
        expectAgreement(v.name, t);
    }
}

TEST(DecimalFormulas, MarginsAndSalePricesAgreeWithTheExactModel)
{
    Draw draw{std::mt19937_64(20261206)};
    Tally margin, marginOnQuotient, price, line;
    for (int i = 0; i < 100000; ++i) {
        draw.shortCase = i % 2;
        const model::Int C = draw.money(), P = draw.money();
        // P x 100 / C - 100 at 2 decimals (P and C both in 10^-4); a zero cost gives -100.
        const model::Int m = C == 0 ? -10000 : model::roundedDivision(100 * (P - C) * 100, C);
        margin.ties += C != 0 && model::isTie(100 * (P - C) * 100, C);
        ++margin.cases;
        const Quotient got = CALCMARGEM(model::toDouble(C, 4), model::toDouble(P, 4));
        const bool below = C == 0 || (P - C) * C < 0;
        if (storedMargin(got) != model::toDouble(m, 2) || (got.sign() < 0) != below)
            ++margin.differences;

        // The margin on an unrounded cost n / d (n in 10^-7, d in 10^-3): P x 100 x d / n - 100.
        const model::Int n = draw.value(11, true), d = draw.quantity();
        const model::Int num = (P * d - n) * 100,
                         expected = n == 0 || d == 0 ? -10000 : model::roundedDivision(num * 100, n);
        marginOnQuotient.ties += n != 0 && d != 0 && model::isTie(num * 100, n);
        ++marginOnQuotient.cases;
        const Quotient cost(Decimal::ofUnits(n, 7), Decimal::ofUnits(d, 3));
        if (storedMargin(marginOnCost(cost, Decimal::ofUnits(P, 4))) != model::toDouble(expected, 2))
            ++marginOnQuotient.differences;

        // (M / 100 + 1) x C: M in 10^-2, so (10000 + M) x C in 10^-8; stored at 4 decimals.
        const model::Int M = draw.value(5, true);
        const model::Int exact = (10000 + M) * C;
        price.ties += model::isTie(exact, 10000);
        ++price.cases;
        if (CALCPVENDA(model::toDouble(C, 4), model::toDouble(M, 2)).rounded(4).toDouble() !=
            model::toDouble(model::roundedDivision(exact, 10000), 4))
            ++price.differences;

        // q x v stored at MMC_Valor's 4 decimals.
        const model::Int q = draw.quantity(true), v = draw.money(8);
        line.ties += model::isTie(q * v, 1000);
        ++line.cases;
        if (storedLineValue(model::toDouble(q, 3), model::toDouble(v, 4)) !=
            model::toDouble(model::roundedDivision(q * v, 1000), 4))
            ++line.differences;
    }
    expectAgreement("CALCMARGEM", margin);
    expectAgreement("margin on an unrounded cost", marginOnQuotient);
    expectAgreement("CALCPVENDA", price);
    expectAgreement("line value", line);
}

} // namespace
