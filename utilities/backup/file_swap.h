// Puts a set of prepared files in place of the current ones, all of them or none. Each current
// file is first moved aside into asideFolder, then the prepared file is renamed into its place
// (renames within one file system, so every file is whole at every moment). Should any step
// fail, every file already moved is put back as it was and the result is false.
//
// Before the first rename the whole plan goes into a journal file (paths relative to the
// journal's folder, which holds every file involved), written whole and flushed to the disk: no
// file is renamed before the journal is known to be whole, so a journal found empty or torn
// tells of a swap that never began. A program killed midway leaves the journal behind:
// undoInterruptedSwap, run at the next start, puts every current file back from it, so a data set
// is never left half old and half new. Once every file is in place (the folders flushed, so the
// renames are on the disk) the journal is marked so and stays until endSwap: the caller's work on
// the files in place is part of the swap, and the next start finishes it instead of undoing
// anything. A failed swap removes the journal once every file is back, and so does one whose
// journal took its name before its folder's flush failed: no file was renamed yet. Should the
// flush fail after the mark took its name, the swap is done: every file is in place and the
// journal says so. The folder aside, every rename and journal write go through the table
// engine's file layer (dbf/whole_file.h), so its write-failure seam reaches them.
#pragma once

#include "platform/dbf/error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace utilities {

struct Replacement {
    QString prepared; // the new file
    QString target;   // the file it replaces (it may not exist yet)
};

// True when every file is in place. Otherwise failure names what failed (the journal, a file that
// could not be moved), every file being back as it was, or, where even that failed, the journal
// left for the next start.
struct SwapResult {
    bool placed = false;
    std::optional<dbf::Error> failure;
    explicit operator bool() const { return placed; }
};
[[nodiscard]] SwapResult replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder,
                                             const QString &journalPath);

// The files a swap put in place, once its journal says every one is; empty otherwise.
QStringList placedFiles(const QString &journalPath);
// Ends a swap whose files are in place: its journal goes.
bool endSwap(const QString &journalPath);

// The files a swap's journal moves aside, each with the target it is moved from (empty without a
// readable journal): undoing the swap puts them back in their targets' places.
struct SetAside {
    QString target;
    QString aside;
};
std::vector<SetAside> setAsideFiles(const QString &journalPath);

enum class SwapRecovery {
    NoneInterrupted, // no journal
    NeverBegan,      // a journal empty or torn: its writing failed, so no file was moved; it is gone
    Undone,          // every file is back as it was before the swap; the journal is gone
    Placed,          // every file was in place: nothing is undone, the journal stays until endSwap
    Failed           // the journal cannot be read or a file could not be moved back; it stays
};
SwapRecovery undoInterruptedSwap(const QString &journalPath);

// Tests only: called before each rename, and once more before the journal is marked, with its
// 1-based number. An exception thrown there leaves the files as a program killed at that moment
// would.
void setBeforeRenameForTests(std::function<void(int rename)> hook);

} // namespace utilities
