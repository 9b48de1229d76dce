#include "registers/products/product_prices.h"

namespace registers {

using text::Decimal;

text::Decimal CALCPVENDA(const double &cost, const double &margin)
{
    // (margin / 100 + 1) x cost, with the division by 100 exact: a shift of two decimals.
    return (Decimal(100, 0) + Decimal::of(margin)) * Decimal::of(cost) * Decimal(1, 2);
}

text::Quotient CALCMARGEM(const double &cost, const double &salePrice)
{
    return marginOnCost(text::Quotient(Decimal::of(cost)), Decimal::of(salePrice));
}

text::Quotient marginOnCost(const text::Quotient &cost, const text::Decimal &salePrice)
{
    // A zero cost makes the division yield 0: the margin is 0 - 100.
    if (cost.isZero())
        return text::Quotient(Decimal(-100, 0));
    // P x 100 / (n / d) - 100 = 100 x (P x d - n) / n: one division, rounded when it is used.
    const Decimal &n = cost.numerator(), &d = cost.denominator();
    return text::Quotient(Decimal(100, 0) * (salePrice * d - n), n);
}

} // namespace registers
