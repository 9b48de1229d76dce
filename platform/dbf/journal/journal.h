// The journal of one unit of work: before the first change of any byte range of a table or index
// file, what the range held goes to a journal file beside the tables and is flushed to disk, and
// every write of a table leaves there what it puts (without a flush of its own: the recovery
// tells the unit's rows by it from rows another program wrote since); the journal is emptied when
// the unit is complete. A journal left by a process that died is found by
// the next one and the unit undone (journal/recovery.h), so a unit is all or nothing across a crash.
//
// The journal file (TVJ<random>.JNL, see docs/file-formats.md) is locked by its writer for its
// whole life: a journal whose lock can be taken belongs to a dead process. Other xBase runtimes
// ignore it. Its records are flushed to disk once per group of writes announced together (a
// table's append and its header, an index's commit), before the first of them.
#pragma once

#include "platform/dbf/file_io.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dbf {

class Journal : public WriteGuard {
  public:
    Journal() = default;
    // An emptied journal is removed; one still holding work is left on disk, its lock let go, for
    // the next look at its folder to roll back.
    ~Journal() override;
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // The journal file is made in the folder of the first file written. The bytes a table's
    // write puts (data) are kept too, after the images, without a flush of their own.
    void beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now, const void *data) override;

    bool empty() const { return files_.empty(); }
    const std::string &path() const { return path_; } // empty before the first write
    // Ranges kept so far in this unit: moves whenever a write changed bytes not kept before.
    uint64_t keptRanges() const { return kept_; }
    // The paths of the files the unit changed, in the order it first touched them.
    std::vector<std::string> files() const;
    // Makes the changed files durable, then empties the journal (its header wiped). The file stays, locked,
    // for the next unit of this process (no file made, renamed and removed, and no folder flush,
    // per unit); it is removed when the Journal ends. An empty journal means no work to undo.
    void complete();
    // Rows of a table the unit appended that stay, marked deleted, because another program
    // appended after them regardless of the append lock.
    struct RowsLeft {
        std::string table;
        uint32_t first = 0, last = 0;
    };
    // Puts the files back as they were before the unit, byte for byte, and removes the journal:
    // every image written back (bytes that already hold it are left alone), every index and every
    // table whose row count the unit wrote cut to its size before the unit. The caller keeps every
    // other writer out of these files since the unit's first change (docs/file-formats.md,
    // "Journal"), and holds the write lock of heldIndexes; any other index is locked here. A
    // program that ignores the append lock may have appended after the unit's rows all the same:
    // that table is not cut, its count and end stay, and the unit's rows are marked deleted and
    // returned, so that the caller gives them their keys. On failure (dbf::Error) the journal is
    // left on disk, its lock let go, for the next look.
    std::vector<RowsLeft> rollback(const std::set<std::string> &heldIndexes);

  private:
    struct FileState {
        std::string path;
        std::string name; // as the records name it (journal.cpp, nameIn)
        char kind = 0;
        uint64_t sizeBefore = 0;
        std::map<uint64_t, uint64_t> saved; // start -> end of the ranges already kept
        size_t order = 0;
    };
    void open(const std::string &folder);
    void writeHeader(); // a new salt: records of earlier units no longer count
    void add(char type, const FileState &f, uint64_t offset, const char *data, uint32_t n);
    void flush();
    void remove();

    OsFile file_;
    std::string path_;
    std::pair<uint64_t, uint64_t> folder_{0, 0}; // the device and inode of the journal's folder
    uint64_t end_ = 0;
    uint64_t salt_ = 0;
    std::string pending_;   // records not yet in the file
    bool unsynced_ = false; // images pending that must reach the disk before their writes
    uint64_t kept_ = 0;
    std::map<std::string, FileState> files_;
};

} // namespace dbf
