// The lock under which a new record's code is checked once more and its row appended, so that two
// workstations saving the same new code at the same moment never both write it: the second one
// waits, then finds the code taken. It is an OS byte-range lock on the table's DBF file at a byte
// of its own (kNewCodeLockByte, beyond the engine's open, append and record locks), held through
// a descriptor of its own; the engine's own locks are untouched. A lock not had within the
// engine's lock time-out is a result (held() false): the caller says so and writes nothing.
#pragma once

#include "platform/dbf/file_io.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace dbf {
class WorkArea;
}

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

// Appends the row of a new record under the new-code lock. The code is sought once more in order
// 1; when another workstation took it meanwhile, the next free code is used instead (renumbered).
// writeFields fills the new row, whose code is set already; the row is committed and unlocked
// before the lock is let go. Nothing is written when the lock or the append is refused (written
// false). The table's order is kept.
struct NewCodeAppend {
    bool written = false;
    QString code;
    bool renumbered = false;
};
[[nodiscard]] NewCodeAppend appendWithNewCode(dbf::WorkArea &area, const QString &code, int width,
                                              const char *codeField,
                                              const std::function<void(dbf::WorkArea &)> &writeFields);

} // namespace registers
