// The supplier edit dialog and its save routine.
//   DADOS_FOR      the modal dialog for one operation ("Incluir", "Alterar", "Excluir",
//                  "Consultar") over the register screen's grid, on its current row.
//   GRAVA_FOR      behind the confirm button: the company name is required; a new code is
//                  checked again and its row appended under NewCodeLock (a code taken meanwhile
//                  is replaced by the next free one, "Novo código:"); every row lock is tested and
//                  one not had writes nothing and says so. A supplier named by a stock movement
//                  (MMC tag 7) or a purchase order (PDC tag 8) is not deleted. FOR is left in the
//                  order it was found in.
//   CHECARAZAOFOR  on inclusion, the question when a supplier has exactly this company name.
//   PEGA_GRFDESC   validation of the supplier-group code: empty accepted; otherwise zero-padded
//                  and shown with its description, an unknown group refused and blanked.
#pragma once

#include "registers/framework/edit_shell.h"
#include "registers/framework/operation.h"
#include "registers/framework/record_edit.h"

namespace kit {
class BrowseGrid;
class Dialog;
} // namespace kit

namespace registers {

using SupplierEdit = RegisterEdit;

void DADOS_FOR(Operation op, kit::BrowseGrid &grid);
SaveResult GRAVA_FOR(SupplierEdit &edit);
bool CHECARAZAOFOR(SupplierEdit &edit);
bool PEGA_GRFDESC(SupplierEdit &edit);

// Clears every field for the next inclusion (today's date as the date added).
void clearSupplierFields(SupplierEdit &edit);

} // namespace registers
