// Code-to-text look-ups over tables the caller has opened. Each seeks the code from the top of
// order 1 (the code tag), finds the first key that begins with it, and leaves the table in
// order 1 on the row found or at the end. The result has the field's width: the field's text, or
// blanks when nothing is found. The description look-ups give blanks for a blank code without
// searching; the unit and supplier-name look-ups search whatever they are given.
//   PEGA_RAZAOFOR  validation handler of a supplier-code field: pads the typed code to 6 and
//                  shows the supplier's name, or refuses an unknown code with "Fornecedor não
//                  Cadastrado, tente outro" and empties both fields. An empty code empties the
//                  name and is accepted.
#pragma once

#include <QString>

namespace kit {
class Edit;
}

namespace core {

QString RETORNA_DESCPRO(const QString &code);
QString RETORNA_UNIDPRO(const QString &code);
QString RETORNA_DESCGRP(const QString &code);
QString RETORNA_DESCTIS(const QString &code);
QString RETORNA_RAZAOFOR(const QString &code);

bool PEGA_RAZAOFOR(const QString &typedCode, kit::Edit &codeEdit, kit::Edit &nameEdit);

} // namespace core
