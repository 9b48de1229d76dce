// Puts a set of prepared files in place of the current ones, all of them or none. Each current
// file is first moved aside into asideFolder, then the prepared file is renamed into its place
// (renames within one file system, so every file is whole at every moment). Should any step
// fail, every file already moved is put back as it was and the result is false.
//
// Before the first rename the whole plan goes into a journal file (paths relative to the
// journal's folder, which holds every file involved). A program killed midway leaves the journal
// behind: undoInterruptedSwap, run at the next start, puts every current file back from it, so a
// data set is never left half old and half new. Once every file is in place the journal is
// marked so and stays until endSwap: the caller's work on the files in place is part of the swap,
// and the next start finishes it instead of undoing anything. A failed swap removes the journal
// once every file is back.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace utilities {

struct Replacement {
    QString prepared; // the new file
    QString target;   // the file it replaces (it may not exist yet)
};

[[nodiscard]] bool replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder,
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
    Undone,          // every file is back as it was before the swap; the journal is gone
    Placed,          // every file was in place: nothing is undone, the journal stays until endSwap
    Failed           // the journal is unreadable or a file could not be moved back; it stays
};
SwapRecovery undoInterruptedSwap(const QString &journalPath);

// Tests only: called before each rename with its 1-based number. An exception thrown there leaves
// the files as a program killed at that moment would.
void setBeforeRenameForTests(std::function<void(int rename)> hook);

} // namespace utilities
