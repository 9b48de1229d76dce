// VERIFICAUBA, the backup reminder of the tool-bar button "Fechar": reads the date of the last
// backup from UBA00 and, when there never was one or it is more than one day old, offers the
// backup (a No/Yes box, No by default). Declining shows why a daily backup matters. A backup of
// today, yesterday or a later date shows nothing.
#pragma once

#include "platform/text/date.h"

namespace core {

void VERIFICAUBA(const text::Date &today = text::Date::today());

} // namespace core
