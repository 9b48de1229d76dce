// BUSCA_PRO: the product picker and the F12 look-up, one dialog (fBusca_PRO) over the active
// products only, with a display order ("Ordenado por:", AOPCAOPROB1) and a search field ("Busca:",
// AOPCAOPROB2) chosen independently; the sixth search field is the keyword search (FILTRA_PRO),
// whose result the grid shows from the workstation table PRT.
//   callerTag "Consulta F12" (exact) makes it the read-only look-up: no "Selecionar", and PRO is
//             opened when it is not open. Any other tag makes it a picker: "Selecionar" writes
//             the current row's code into codeField (blank when the grid is empty); "Fechar" and
//             Escape leave the field as it was. A picker's caller has PRO open.
// PRT is opened when it is not open. Tables the dialog opened are closed when it ends; a PRO the
// caller had open is left on the tag and row the dialog last used.
#pragma once

#include <QString>

namespace kit {
class Edit;
}

namespace registers {

inline constexpr char kConsultaF12[] = "Consulta F12";

void BUSCA_PRO(const QString &callerTag, kit::Edit *codeField);

} // namespace registers
