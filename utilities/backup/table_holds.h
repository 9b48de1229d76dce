// Tables held against every other open for the work that follows (dbf::Engine::hold: the lock
// byte of an exclusive open and the flock() other xBase runtimes take), so that nobody opens one
// between the check that it is free and the end of the work: this program's own opens and index
// builds of a held table go ahead. holdTables adds to holds each of these tables that exists;
// when another holder has any of them open it adds none and returns the file names of those in
// use, in the order given.
#pragma once

#include "platform/dbf/table_hold.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace utilities {

using TableHolds = std::vector<std::unique_ptr<dbf::TableHold>>;

[[nodiscard]] QStringList holdTables(const std::vector<std::string> &dbfPaths, TableHolds &holds);

} // namespace utilities
