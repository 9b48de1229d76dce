// config.ini, the workstation's settings file in the working folder (found in any letter case).
//   CRIAINI       writes the file with its defaults when none exists; an existing file is never
//                 changed.
//   readConfigIni fills the record's config.ini members. A missing key reads as an empty text and
//                 a numeric member then as 0 - never as the default CRIAINI would have written.
//                 Numbers are the value a text begins with, a point as decimal separator, held
//                 to the range of their dialog's mask (0 to 999.99 cm for the report logo, 9.99 cm
//                 and 9 lines for the margins, 99999 pixels for the main-screen logo).
//   GRAVARINI     trims the value, writes it under section/key and assigns the same text to the
//                 member of that name (any letter case; a numeric member takes the number the text
//                 begins with). The member changes even when the file cannot be written, so the
//                 change holds until the program ends; the result tells whether the file took it
//                 (an existing file that cannot be read is never overwritten).
#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace core {

QString configIniPath();

void CRIAINI();
void readConfigIni(Settings &s = amb());
bool GRAVARINI(const QString &section, const QString &key, const QString &value, const QString &member);

} // namespace core
