// Purchase-order states as stored in PDC_Situ and their labels.
//   RETORNASITUPDC  "Em Aberto" for "A", "Recebido " for "R", "Cancelado" for "C", 9 blanks for
//                   anything else; the label is always 9 characters, so lists and the voucher can
//                   place it in a fixed column.
#pragma once

#include <QString>

namespace core {

QString RETORNASITUPDC(const QString &state);

} // namespace core
