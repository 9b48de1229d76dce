// Puts a set of prepared files in place of the current ones, all of them or none. Each current
// file is first moved aside into asideFolder, then the prepared file is renamed into its place
// (renames within one file system, so every file is whole at every moment). Should any step
// fail, every file already moved is put back as it was and the result is false.
//
// Before the first rename the whole plan goes into a journal file (paths relative to the
// journal's folder, which holds every file involved). A program killed midway leaves the journal
// behind: undoInterruptedSwap, run at the next start, puts every current file back from it, so a
// data set is never left half old and half new. The journal is removed once every file is in
// place, or every file is back.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace utilities {

struct Replacement {
    QString prepared; // the new file
    QString target;   // the file it replaces (it may not exist yet)
};

[[nodiscard]] bool replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder,
                                       const QString &journalPath);

enum class SwapRecovery {
    NoneInterrupted, // no journal
    Undone,          // every file is back as it was before the swap; the journal is gone
    Failed           // the journal is unreadable or a file could not be moved back; it stays
};
SwapRecovery undoInterruptedSwap(const QString &journalPath);

// Tests only: called before each rename with its 1-based number. An exception thrown there leaves
// the files as a program killed at that moment would.
void setBeforeRenameForTests(std::function<void(int rename)> hook);

} // namespace utilities
