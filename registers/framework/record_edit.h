// The edit dialog and save routine of a register described by SimpleRegister.
//   editRecord   DADOS_*: the modal dialog for one operation over the register screen, on the
//                grid's current row. "Incluir" stays open after each saved record with the next
//                code proposed; "Alterar" and "Excluir" close after success.
//   saveRecord   GRAVA_*: behind the confirm button. A new record's code is checked again and its
//                row appended under NewCodeLock; a code taken meanwhile is replaced by the next
//                free one ("Novo Código:"). Every row lock is tested: one not had writes nothing
//                and says so. The table is left in the order it was found in.
//   checkDescription  CHECADESC*: the duplicate-description question (description_check.h).
#pragma once

#include "registers/framework/operation.h"
#include "registers/framework/register_def.h"

namespace kit {
class BrowseGrid;
class Dialog;
class Edit;
} // namespace kit

namespace registers {

// The values of an open edit dialog that its save routine reads and clears.
struct RecordEdit {
    kit::Dialog &dialog;
    kit::Edit &code;
    kit::Edit &desc;
    kit::BrowseGrid &grid;
};

enum class SaveResult { Stay, Close };

void editRecord(const SimpleRegister &r, Operation op, kit::BrowseGrid &grid);
SaveResult saveRecord(const SimpleRegister &r, Operation op, RecordEdit &edit);
bool checkDescription(const SimpleRegister &r, Operation op, RecordEdit &edit);

} // namespace registers
