// The report parameter dialogs: each collects its values, checks them and on "Confirmar" hands
// the report key and the values to the destination dialog TI. All but TELA_COPIAS stay open for
// further requests until "Fechar" or the close box.
//   TELA_DATAS      start and end date                      -> TI(key, {start, end})
//   TELA_DATAS*     a register code and a period            -> TI(key, {start, end, code})
//   TELA_PEGAGRP/GRF one product group / supplier group     -> TI(key, {code})
//   TELA_CPDC       order code and copies; caller tag "Rel" (the menu) opens PDC itself
//                                                           -> TI(key, {order, tag, copies})
//   TELA_COPIAS     copies of the current order, then closes -> TI(key, {order, tag, copies})
// Dates go to TI as QDate (an empty date as an invalid QDate), codes as the code field's text,
// copies as a number. A dialog with a register code opens that register's table and keeps it open
// while the reports it starts run; it closes all tables when it ends.
#pragma once

#include <QString>

namespace kit {
class Edit;
}

namespace reports {

void TELA_DATAS(const QString &key);
void TELA_DATASPRO(const QString &key);
void TELA_DATASGRP(const QString &key);
void TELA_DATASGRF(const QString &key);
void TELA_DATASFOR(const QString &key);
void TELA_DATASTIS(const QString &key);
void TELA_DATASUSU(const QString &key);
void TELA_PEGAGRP(const QString &key);
void TELA_PEGAGRF(const QString &key);
void TELA_CPDC(const QString &key, const QString &callerTag);
void TELA_COPIAS(const QString &key, const QString &orderCode, const QString &callerTag);

// The order-code check of TELA_CPDC (PDC must be open): a six-digit code that no order has is
// reported and emptied. Always true.
bool CHECA_CPDC(const QString &orderCode, kit::Edit &orderField);

// Registers every dialog above as a menu entry by its system name (arguments: the key, then the
// caller tag / order code as the dialog takes them).
void registerParameterDialogs();

} // namespace reports
