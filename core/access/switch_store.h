// The access switches in the table C000 (alias C00) and in the settings record.
//   readAccessSwitches  start-up: opens C00, applies the reading rule to the first row's C_1, C_2
//                       and C_3 and sets AMB_LOGINSN, AMB_PERSN, AMB_LOGSN to "S" or "N"; closes
//                       C00 again. A table without a row reads as all on.
//   writeAccessSwitch   the switch dialogs: expects C00 open; stores the enciphered word for the
//                       state into the first row under its row lock (appending the row when there
//                       is none) and sets the flag in memory. False, with nothing written and the
//                       flag unchanged, when the row lock cannot be had.
#pragma once

#include "core/access/switches.h"

namespace core {

void readAccessSwitches();
bool writeAccessSwitch(AccessSwitch which, bool on);

} // namespace core
