// The undoing of a unit of work whose process died, from the journal it left (journal.h). Other
// programs may have written the same files since the death, other xBase runtimes among them
// (they know nothing of the journal), so nothing is put back blindly: a row goes back to its
// image before the unit only where it still holds what the unit wrote, the unit's appended rows
// are cut off only when nobody appended after them (else they are marked deleted), and an
// index is mended key by key for every row the unit touched, never by page images. See
// docs/file-formats.md, "Journal".
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace dbf {

class Engine;

namespace journal {

// What the recovering process holds itself, so that the recovery neither waits on its own locks
// nor writes an index under a unit of its own.
struct RecoveryHost {
    const Engine *engine = nullptr; // the functions that key expressions call
    int lockTimeoutMs = 2000;
    // Whether a work area of this process holds that lock of the table (the row recno's, or the
    // append lock for recno 0): the recovery then writes under it.
    std::function<bool(const std::string &table, uint32_t recno)> holds;
    // Whether this process keeps that index from other writers (a unit under way wrote it): the
    // journal then waits for a later look.
    std::function<bool(const std::string &index)> indexBusy;
    // Lets go of what this process holds that the undoing's locks would wait on (a read batch's
    // shared index lock); called before a dead unit is undone, not at every look.
    std::function<void()> beforeUndo;
};

// Undoes the journals in folder whose writers are dead, except own (this process's); returns,
// per journal, its path followed by the files it looked at. A journal still locked (alive, or
// being recovered by another process), or one whose rows, append lock or index cannot be had
// within the lock timeout, is left alone, with nothing written, and liveSeen says so.
std::vector<std::vector<std::string>> recoverFolder(const std::string &folder, const std::set<std::string> &own,
                                                    const RecoveryHost &host, bool &liveSeen);

} // namespace journal
} // namespace dbf
