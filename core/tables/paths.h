// Where the tables live. The working folder is the current folder; the data folder is AMB_CPATH
// used as a plain prefix of the file name, exactly as written (so "/srv/dados" without its final
// separator names "/srv/dadosGRP00.DBF"). An existing file is found in any letter case, since
// folders copied from Windows mix cases; a missing one keeps the name as given.
#pragma once

#include "core/tables/table_set.h"

#include <string>

namespace core {

std::string workingPath(const std::string &fileName);
std::string dataPath(const std::string &fileName);
std::string tablePath(const TableDef &table); // by the table's folder

bool fileExistsAnyCase(const std::string &path);
// Erases every file of that name in any letter case; a missing file is no error.
void removeAnyCase(const std::string &path);

} // namespace core
