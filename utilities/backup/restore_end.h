// The end of a restore. restoreArchive puts the archive's files in place with the indexes it built
// for them and leaves its journal marked "in place" beside them; the restore is over once the
// indexes of the tables the archive does not bring (the label queue it may lack, the scratch
// tables) are built as well and the table set is complete, and only then do its journal and its
// staging folders go and its tables become free for others to open.
//   restoreJournalPath   the journal of a restore, in the working folder.
//   kStagingPattern      the staging folders of a restore, in the working folder.
//   tablesOfTheRestore   every table of the set (scratch tables included) and the version stamp,
//                        where a restore puts them: it replaces them or rebuilds their indexes, so
//                        it holds them all from its check that none is in use to its end.
//   holdUntilRestoreEnds keeps a restore's holds (every table of the set, before and after the
//                        swap) until its end.
//   restoreAwaitsItsEnd  a restore's files are in place and its end has not run yet.
//   finishRestore        that end: the other indexes (but the scratch tables') rebuilt over their
//                        rows and the table-set creation run (missing files made, scratch tables
//                        made anew), each file announced through waitText; then the journal and
//                        the staging folders removed and the tables let go. A scratch table that
//                        cannot be made is not told here (core::missingScratchTables): the
//                        restore's ending names it; a failure of the disk over the other indexes
//                        is told once and leaves the creation to the next start.
//   removeRestoreLeftovers
//                        what a finished or refused restore failed to remove (its staging
//                        folders), and the temporary file of a journal whose writing was cut
//                        short by a kill.
#pragma once

#include "core/tables/create_files.h"
#include "utilities/backup/table_holds.h"

#include <QString>

#include <string>
#include <vector>

namespace utilities {

QString restoreJournalPath();
inline constexpr char kStagingPattern[] = "restauracao-*";

std::vector<std::string> tablesOfTheRestore();

void holdUntilRestoreEnds(TableHolds holds);
bool restoreAwaitsItsEnd();
void finishRestore(const core::WaitText &waitText);
void removeRestoreLeftovers();

} // namespace utilities
