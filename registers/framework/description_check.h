// The duplicate-description question of the edit dialogs (CHECADESCGRP, CHECADESCGRF,
// CHECADESCTIS, CHECADESCPRO): on inclusion only, the whole description is sought exactly in the
// description order (tag 2); when a record has it, the No/Yes box (default "Não", title
// "Confirmação") asks the register's question. "Não" blanks the description and sends the focus
// back to it (deferred); "Sim" keeps it. The table's order is restored; the result is always true,
// so the focus may leave.
#pragma once

#include "registers/framework/operation.h"

#include <QString>

namespace dbf {
class WorkArea;
}
namespace kit {
class Edit;
}

namespace registers {

inline constexpr int kDescriptionWidth = 50;

bool checkDuplicateDescription(dbf::WorkArea &area, Operation op, kit::Edit &descEdit, const QString &question);

} // namespace registers
