// The user picker (BUSCA_USU), over USU as the caller opened it; it opens and closes no table.
// The three search options of the register screen (starting on the name) and its four columns.
// "Selecionar" (accelerator S) writes the current row's code into the caller's code field;
// "Fechar" and Escape leave the field as it was. The caller tag names the calling screen
// ("Manut_PER", "Consulta_Log", "DatasUSU") and changes nothing.
#pragma once

#include <QString>

namespace kit {
class Edit;
}

namespace registers {

void BUSCA_USU(const QString &callerTag, kit::Edit &codeField);

} // namespace registers
