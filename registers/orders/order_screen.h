// The order screen (MANUT_PDC, fManut_PDC): the orders of the workstation copy TPD, filtered by
// date, supplier and state or found by number, and the buttons that open each order action
// with its permission ("3.1" to "3.7").
//   DADOS_PDC  loads the grid's current order, applies the state rules, then shows the order
//              dialog (or the reason dialog for "Cancelar").
// Expects PDC, TPD, IPC, PRO, MMC and FOR open (with one missing it only closes the tables: the
// opener has told why); closes every open table when it ends.
#pragma once

#include "registers/orders/order_rules.h"

namespace registers {

void MANUT_PDC();

void registerOrderEntries();

} // namespace registers
