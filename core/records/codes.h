// Codes of the edit dialogs. Codes are zero-padded digit strings of the code field's width; the
// table is searched in the given order and left in the order it had.
//   BUSCA_PROXCOD  puts into the edit field the code after the highest one (last row of order 1,
//                  plus 1, zero-padded; "1" padded on a table without rows; asterisks when the
//                  number outgrows the width) and gives the field the focus. Deleted rows do not
//                  count, so a deleted highest code is proposed again.
//   EXISTECOD      the validation handler of a code field on inclusion: pads the typed number to
//                  the width (a non-number becomes zeros) and refuses a code already present with
//                  "Código já Cadastrado, tente outro", proposing the next free code instead.
//   nextCode       the code BUSCA_PROXCOD would propose, without touching any field.
#pragma once

#include <QString>
#include <string_view>

namespace dbf {
class WorkArea;
}
namespace kit {
class Edit;
}

namespace core {

QString nextCode(dbf::WorkArea &area, int width, std::string_view codeField);
QString padCode(const QString &typed, int width);

bool BUSCA_PROXCOD(std::string_view alias, int width, kit::Edit &codeEdit, std::string_view codeField);
bool EXISTECOD(kit::Edit &codeEdit, std::string_view alias, int order, int width, std::string_view codeField);

} // namespace core
