// The lock under which a new record's code is checked once more and its row appended, so that two
// workstations saving the same new code at the same moment never both write it: the second one
// waits, then finds the code taken. It is an OS byte-range lock on the table's DBF file at a byte
// of its own (kNewCodeLockByte, beyond the engine's open, append and record locks), held through
// a descriptor of its own; the engine's own locks are untouched. A lock not had within the
// engine's lock time-out is a result (held() false): the caller says so and writes nothing.
#pragma once

#include "platform/dbf/file_io.h"

#include <cstdint>

namespace dbf { class WorkArea; }

namespace registers {

inline constexpr uint64_t kNewCodeLockByte = 0x80000000ull;

class NewCodeLock {
  public:
    explicit NewCodeLock(const dbf::WorkArea &area);
    ~NewCodeLock();
    NewCodeLock(const NewCodeLock &) = delete;
    NewCodeLock &operator=(const NewCodeLock &) = delete;

    bool held() const { return held_; }

  private:
    dbf::OsFile file_;
    bool held_ = false;
};

} // namespace registers
