// The twelve columns of the product picker, read from whichever table the grid shows (the
// pointer is followed at every cell, so the grid can move between PRO and PRT). "Quantidade",
// "Preço de Custo", "M.Lucro" and "Referência" are hidden when their look-up setting
// (AMB_F12QUANT, AMB_F12PCUSTO, AMB_F12MARGEM, AMB_F12REFER) begins with "N"; the settings rule
// the picker and the F12 look-up alike.
#pragma once

#include "platform/kit/grid/grid_column.h"

#include <QList>

namespace dbf {
class WorkArea;
}

namespace registers {

QList<kit::GridColumn> pickerColumns(dbf::WorkArea *const &shown);

} // namespace registers
