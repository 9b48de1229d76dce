// The rows of a table this process holds exclusive, as it last read them: no other process writes
// there, so a copy stays true until this process writes, cuts or puts back the file itself (and
// says so through wrote() and forget()). Rows are read with pread, never through a mapping: a walk
// that jumps about a large table costs one read per row, with nothing faulted in or to let go.
//   - a walk going on row after row, either way, reads a growing block ahead (up to 64 KB);
//   - a walk that jumps after a run of rows reads as many rows as that run at once (a tag whose
//     rows lie in runs, as a fill in its order leaves them);
//   - a row read on its own (a seek, a jump) goes into a small cache of recent rows (about 1 MB,
//     two places per row number), so the rows a process keeps coming back to cost no read.
#pragma once

#include "platform/dbf/file_io.h"

#include <cstdint>
#include <vector>

namespace dbf {

class HeldRows {
  public:
    // Row recno (1-based, within the file's first inFile rows) of length recLen into buf.
    void read(const OsFile &file, uint32_t headerLen, uint32_t recLen, uint32_t inFile, uint32_t recno, char *buf);
    // This process wrote row recno: the copies follow.
    void wrote(uint32_t recno, const char *buf, uint32_t recLen);
    // The file changed under the copies (cut, put back, read anew): all are dropped.
    void forget();

  private:
    bool fromCopies(uint32_t recno, char *buf, uint32_t recLen);
    char *cached(uint32_t recno, uint32_t recLen); // the cache's copy of recno, or nullptr

    std::vector<char> block_; // rows blockFirst_ .. blockFirst_ + blockRows_ - 1
    uint32_t blockFirst_ = 0, blockRows_ = 0;
    uint32_t ahead_ = 1;           // rows the next read in the same direction takes
    uint32_t last_ = 0;            // the row read last (0 = none)
    uint32_t run_ = 0;             // rows read one after the other, up to last_
    uint32_t sets_ = 0;            // cache: sets_ sets of two rows each
    std::vector<uint32_t> recnos_; // per place; 0 = empty
    std::vector<char> rows_;
    std::vector<uint8_t> newer_; // per set: the place used last
};

} // namespace dbf
