// Which of these tables another holder has open: each one that exists is opened exclusively for
// a moment and closed again; those refused, or whose index is being written, are in use. A table
// that cannot be read for another reason is not counted here (the work that follows reports it). The file names of the tables in
// use, in the order given.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace utilities {

QStringList tablesInUse(const std::vector<std::string> &dbfPaths);

} // namespace utilities
