// The register screen (MANUT_*) and the picker (BUSCA_*) of a register described by
// SimpleRegister.
//   runRegisterScreen  expects the register's table and the referencing table open by alias;
//                      shows the table in description order with the search area and the buttons
//                      "Novo", "Alterar", "Excluir" (each behind its permission code) and
//                      "Fechar"; closes every open table when it ends.
//   runPicker          over a table the caller has opened: "Selecionar" writes the current row's
//                      code into the caller's code field; "Fechar" and Escape leave it as it was.
//                      The table stays on the order last chosen and the row last shown.
#pragma once

#include "registers/framework/register_def.h"

namespace kit {
class Edit;
}

namespace registers {

void runRegisterScreen(const SimpleRegister &r);
void runPicker(const SimpleRegister &r, kit::Edit &callerCode);

} // namespace registers
