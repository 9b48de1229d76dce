// The supplier picker (BUSCA_FOR), over FOR as the caller opened it. FOT, the keyword result of
// this workstation, is opened when it is not open and then closed again at the end (when it cannot
// be opened, the opener has told why and no picker is shown). Options 1-4
// show FOR in the order of the option; option 5 ("Palavra Chave") shows FOT, emptied when the
// option is chosen and filled by the keyword search. "Selecionar" writes the code of the shown
// table's current row into the caller's code field; "Fechar" and Escape leave the field as it was.
// The caller tag names the calling screen and changes nothing.
#pragma once

#include <QString>

namespace kit {
class Dialog;
class Edit;
} // namespace kit

namespace registers {

void BUSCA_FOR(const QString &callerTag, kit::Edit &codeField);

// A supplier-code field of another screen: F5 in the field and its search button open the picker,
// then the focus goes back to the field, so that the field's own validation runs when it is left.
void bindSupplierPicker(kit::Dialog &dialog, const QString &callerTag, int codeId, int buttonId);

} // namespace registers
