// Text and code routines shared by screens, reports and index keys.
//   CONVERTEOEM    folds 21 accented letters to their plain forms (the list below); every other
//                  character stays. The byte form works on CP1252 and is the one registered with
//                  the table engine for the keys of PRO016, FOR006 and FOR007, so a search pattern
//                  folded with either form matches the keys.
//   DIGITOCODBAR   EAN-13 check digit of the first 12 characters ("0".."9"); a character that is
//                  not a digit counts 0, characters after the twelfth are ignored, missing ones
//                  count 0.
//   RETORNAAI      "Ativo" for the flag "A", otherwise "Inativo".
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace core {

QString CONVERTEOEM(const QString &text);
// The same into `out`, whose room is kept (a line printer folds every line into one).
void CONVERTEOEM(QStringView text, QString &out);
void convertOemBytes(std::string_view in, std::string &out);

QString DIGITOCODBAR(const QString &code);

QString RETORNAAI(const QString &flag);

} // namespace core
