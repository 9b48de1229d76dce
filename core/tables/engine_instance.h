// The program's table engine: one set of work areas for the whole run, with CONVERTEOEM
// registered for the key expressions and the network-error flag of the error handler set when a
// shared open or an append lock is refused. Tests share it and close all tables between cases.
#pragma once

#include "platform/dbf/engine.h"

namespace core {

dbf::Engine &engine();

} // namespace core
