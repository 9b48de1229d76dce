// REEINDEXAR: rebuilds every index file of the table set in the working folder with all its tags
// from the tables' rows. All tables are closed first; from the menu (no origin) it asks whether
// this is the server with every other workstation closed, after a restore (origin "Restaura") it
// asks nothing. No index changes while any indexed table is open elsewhere: the user is told
// which; otherwise none may be opened elsewhere until the reindexing ends. Each index is built anew over its table (a damaged or missing one included); then the
// table-set creation runs as at start-up, creating what is missing and emptying the scratch
// tables, all in the start-up's wait box. After a restore whose files are in place, the restore
// has built the indexes of the tables it brought: the others are built, which ends the restore.
// True when the indexes were rebuilt.
#pragma once

#include <QString>

namespace utilities {

bool REEINDEXAR(const QString &origin = QString());

} // namespace utilities
