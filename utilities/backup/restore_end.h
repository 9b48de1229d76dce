// The end of a restore. restoreArchive puts the archive's files in place with the indexes it built
// for them and leaves its journal marked "in place" beside them; the restore is over once the
// indexes of the tables the archive does not bring (the label queue it may lack, the scratch
// tables) are built as well, and only then do its journal and its staging folders go.
//   restoreJournalPath   the journal of a restore, in the working folder.
//   kStagingPattern      the staging folders of a restore, in the working folder.
//   restoreAwaitsItsEnd  a restore's files are in place and its end has not run yet.
//   finishRestore        that end: the other indexes rebuilt over their rows, then the journal and
//                        the staging folders removed. The table-set creation, which completes the
//                        set and empties the scratch tables, is left to the caller (the reindexing
//                        after a restore, or the start-up's own step).
//   removeStagingFolders what a finished or refused restore failed to remove.
#pragma once

#include "core/tables/create_files.h"

#include <QString>

namespace utilities {

QString restoreJournalPath();
inline constexpr char kStagingPattern[] = "restauracao-*";

bool restoreAwaitsItsEnd();
void finishRestore(const core::WaitText &waitText);
void removeStagingFolders();

} // namespace utilities
