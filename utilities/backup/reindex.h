// REEINDEXAR: rebuilds every index file of the table set in the working folder with all its tags
// from the tables' rows. All tables are closed first; from the menu (no origin) it asks whether
// this is the server with every other workstation closed, after a restore (origin "Restaura") it
// asks nothing. No index changes while any indexed table is open elsewhere: the user is told
// which; otherwise none may be opened elsewhere until the reindexing ends. Each index is built
// anew over its table (a damaged or missing one included); then the table-set creation runs as at
// start-up, creating what is missing and emptying the scratch tables, all in the start-up's wait
// box. A failure of the disk stops it, told once (the first file named): the indexes it did not
// rebuild stay as they were, for a later reindexing, and the files it did not make are made at
// the next start. After a restore whose files are in place, the restore has built the indexes of
// the tables it brought: the others are built, which ends the restore (restore_end.h).
// False when it stopped before any change (No, a table open elsewhere).
// reindexAfterFailedRestore: REEINDEXAR "Restaura" after a restore that failed (its files not in
// place), but a failure of the disk is not told: the first one is handed back, for the restore's
// one box to tell; the scratch tables it could not make anew are made when first needed.
#pragma once

#include "platform/dbf/error.h"

#include <QString>

#include <optional>

namespace utilities {

bool REEINDEXAR(const QString &origin = QString());
std::optional<dbf::Error> reindexAfterFailedRestore();

} // namespace utilities
