#include "registers/products/product_prices.h"

#include "platform/text/number.h"

namespace registers {

double CALCPVENDA(const double &cost, const double &margin) { return (margin / 100 + 1) * cost; }

double CALCMARGEM(const double &cost, const double &salePrice) { return text::safeDivide(salePrice * 100, cost) - 100; }

} // namespace registers
