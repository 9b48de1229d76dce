// A shared append outside a unit of work is all or nothing, from the blank row's append to the
// end of the row's first write (a commit, or any move, lock or close that writes it). Meanwhile
// the table's append lock stays held, so nobody appends after the row, and the index's write lock
// is kept from its first write session on, as a unit keeps it, so nobody reads a page half written;
// what the bytes it changes held before (the table's header and its end-of-file byte, the index's
// pages and header) is kept in memory, with no journal and no flush. When the row cannot be
// appended or written (the index refused beyond the lock wait, a full disk, any failed write),
// giveUp() leaves both files as they were, byte for byte, and the caller's error stands. Should a
// program that ignores the append lock have appended after the row all the same, the count is
// left alone and the row is marked deleted, with its keys in every tag, as a recovery would leave
// it (without them when the index is not had within the lock wait).
// Inside a unit the unit does all this (its journal, its locks).
#pragma once

#include "platform/dbf/file_io.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dbf {

struct WorkAreaState;

class PendingAppend : public WriteGuard {
  public:
    // Before the row recno is appended; the caller holds the append lock and the row's lock, and
    // gives them over.
    PendingAppend(WorkAreaState &s, uint32_t recno);
    ~PendingAppend() override; // only lets go of the index it watches; nothing is written
    PendingAppend(const PendingAppend &) = delete;
    PendingAppend &operator=(const PendingAppend &) = delete;

    // The row is in the table: from now on the index is watched (its pages kept as they are
    // written over, its write lock kept).
    void appended();
    // The row was written with its keys: the images go, with the append lock and the index's
    // write lock; the row stays locked, as any appended row.
    void done();
    // The row could not be appended or written: the files are put back and the row's lock goes
    // too. Never throws (a write that fails here leaves the files as they are).
    void giveUp() noexcept;

    void beforeWrite(OsFile &file, uint64_t offset, uint64_t n, bool now, const void *data) override;

  private:
    // The bytes of a file as they were before the append, kept the first time they are written.
    struct Images {
        OsFile *file = nullptr;
        uint64_t sizeBefore = 0;
        std::map<uint64_t, std::string> kept; // offset -> bytes, ranges apart
    };
    Images &imagesOf(OsFile &file);
    void keep(OsFile &file, uint64_t offset, uint64_t n);
    // Written back in the order of their offsets (a table's count before its last row), then the
    // file cut to its size before.
    static void putBack(const Images &images);
    void markDeleted();
    void letGo() noexcept;

    WorkAreaState &s_;
    uint32_t recno_;
    std::vector<Images> files_; // the table's, then the index's
    bool watching_ = false;
    bool held_ = true; // the append lock
};

} // namespace dbf
