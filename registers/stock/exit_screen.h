// The stock exit screen (fSaida): SAIDA_ESTQ with "Saida" records goods leaving stock under an
// exit type (movement "S"), with "Estorno" the reversal of an exit ("R"). Only the product's
// quantity changes. An exit may not take more than the stock: checked against the stock shown
// when the quantity is left, and again at "Gravar" against the stock as re-read under the
// product's lock. F5 in the exit-type field and its search button open the exit-type picker; F5
// in the product code or barcode field and the product search button open the product picker.
// Expects PRO, MMC and TIS open; closes every open table when it ends.
#pragma once

#include <QString>

namespace registers {

void SAIDA_ESTQ(const QString &operation);

// The stock check of the exit quantity: an exit above 0 and above the stock is refused with the
// message and the quantity set to 0; a negative quantity is refused silently.
bool VERIFICA_QUANTSAIDA(double &quantity, const double &stock, const QString &operation);

} // namespace registers
