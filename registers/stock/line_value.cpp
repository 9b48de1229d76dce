#include "registers/stock/line_value.h"

namespace registers {

namespace {

constexpr int kLineValueDecimals = 4; // MMC_Valor is N14.4

} // namespace

text::Decimal lineValue(double quantity, double unitValue)
{
    return text::Decimal::of(quantity) * text::Decimal::of(unitValue);
}

double storedLineValue(double quantity, double unitValue)
{
    return lineValue(quantity, unitValue).rounded(kLineValueDecimals).toDouble();
}

} // namespace registers
