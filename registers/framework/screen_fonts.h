// The screen fonts of the register screens: OFONTEPADRAO (dialogs: "ARIAL" -12 bold),
// OFONTETITULO (title labels: "ARIAL" -16 bold), OFONTEGETS (edit fields and grid cells:
// "COURIER NEW" -13). Negative heights are character heights, as the kit reads them.
#pragma once

#include <QFont>

namespace registers {

QFont OFONTEPADRAO();
QFont OFONTETITULO();
QFont OFONTEGETS();

} // namespace registers
