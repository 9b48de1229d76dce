// The price formulas of products, also used by the stock entries, the movement maintenance and
// the purchase-order receipt. Neither rounds: each gives its exact result, which is rounded only
// where it is stored (kPriceDecimals for a price, kMarginDecimals for a margin) or shown through
// its field's mask. A division by zero yields 0, so a zero cost gives the margin -100.
//   CALCPVENDA    (cost, margin %) -> sale price = (margin / 100 + 1) x cost, an exact decimal
//   CALCMARGEM    (cost, sale price) -> margin % = sale price x 100 / cost - 100, an exact quotient
//   marginOnCost  CALCMARGEM on a cost that is itself an exact quotient (an average cost before it
//                 is stored)
#pragma once

#include "platform/text/decimal.h"

namespace registers {

inline constexpr int kPriceDecimals = 4;  // PRO_PCusto and PRO_PVenda are N14.4
inline constexpr int kMarginDecimals = 2; // PRO_Margem is N8.2, and every mask of a margin shows 2

text::Decimal CALCPVENDA(const double &cost, const double &margin);
text::Quotient CALCMARGEM(const double &cost, const double &salePrice);
text::Quotient marginOnCost(const text::Quotient &cost, const text::Decimal &salePrice);

// A margin as it is stored and shown: rounded once from its exact value.
inline double storedMargin(const text::Quotient &margin) { return margin.rounded(kMarginDecimals).toDouble(); }

} // namespace registers
