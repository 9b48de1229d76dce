// The price formulas of products, also used by the stock entries, the movement maintenance and
// the purchase-order receipt. Neither rounds: a result is rounded only where it is stored (4
// decimals for a price, 2 for a margin) and shown through its field's mask. A division by zero
// yields 0, so a zero cost gives the margin -100.
//   CALCPVENDA  (cost, margin %) -> sale price = (margin / 100 + 1) * cost
//   CALCMARGEM  (cost, sale price) -> margin % = sale price * 100 / cost - 100
#pragma once

namespace registers {

double CALCPVENDA(const double &cost, const double &margin);
double CALCMARGEM(const double &cost, const double &salePrice);

} // namespace registers
