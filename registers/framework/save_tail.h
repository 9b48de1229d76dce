// The steps every register's save routine ends with, once its own checks have passed.
//   finishInclusion  after appendWithNewCode (new_code_lock.h): nothing written shows the
//                    failure; a code another workstation took meanwhile goes into the code field
//                    and is shown (newCode followed by the code) once the lock is given back, so
//                    that no workstation waits on a box left open; the log text is written with
//                    the code. True when the row was written.
//   alterRow         seeks the code in order 1 and locks the row; gone or not locked, it shows the
//                    failure and writes nothing (Stay). Otherwise write fills the row, which is
//                    committed and unlocked, the log text is written with the code, the grid
//                    redrawn (Close).
//   deleteRow        the same, marking the row deleted; the grid then leaves the deleted row.
// The table is left in the order it was found in.
#pragma once

#include "registers/framework/new_code_lock.h"
#include "registers/framework/record_edit.h"

#include <QString>

#include <functional>

namespace dbf {
class WorkArea;
}
namespace kit {
class BrowseGrid;
class Edit;
} // namespace kit

namespace registers {

struct SaveTexts {
    QString failure; // "Não Consegui Gravar, tente novamente", ...
    QString failureTitle;
    QString log;          // "Inclusão de Fornecedor:", ...: the code follows
    QString newCode = {}; // inclusions: "Novo Código:", ...
    QString newCodeTitle = {};
};

bool finishInclusion(const NewCodeAppend &added, kit::Edit &codeEdit, const SaveTexts &texts);
SaveResult alterRow(dbf::WorkArea &area, const QString &code, const std::function<void(dbf::WorkArea &)> &write,
                    const SaveTexts &texts, kit::BrowseGrid &grid);
SaveResult deleteRow(dbf::WorkArea &area, const QString &code, const SaveTexts &texts, kit::BrowseGrid &grid);

} // namespace registers
