// The program's table engine: one set of work areas for the whole run, with CONVERTEOEM
// registered for the key expressions. Tests share it and close all tables between cases.
#pragma once

#include "platform/dbf/engine.h"

namespace core {

dbf::Engine &engine();

} // namespace core
