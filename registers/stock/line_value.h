// A movement's line value, quantity x unit value, as an exact decimal: rounded only where it is
// stored (MMC_Valor, storedLineValue) or shown through a mask.
#pragma once

#include "platform/text/decimal.h"

namespace registers {

text::Decimal lineValue(double quantity, double unitValue);
// Rounded once from the exact product to MMC_Valor's 4 decimals.
double storedLineValue(double quantity, double unitValue);

} // namespace registers
