// The stock entry screen (fEntrada): ENTRADA_ESTQ with "Entrada" records goods coming into stock
// (movement "E"), with "Estorno" the reversal of an entry ("T"). One product at a time; the
// weighted average cost and the margin are recomputed on screen when the quantity or the unit
// value is left, and once more at "Gravar" from the screen's values and the product as re-read
// under its lock, so that what is stored never comes from another product or an older stock.
// Expects FOR, PRO and MMC open; closes every open table when it ends.
#pragma once

#include <QString>

namespace registers {

void ENTRADA_ESTQ(const QString &operation);

} // namespace registers
