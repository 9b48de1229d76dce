// A work area's row lock held for a scope.
//   RowLock lock(area) locks the current row (WorkArea::lock: bounded retry); held() says whether
//   it was had. RowLock::appended(area) appends a blank row (WorkArea::append, locked at once when
//   shared) and holds that. RowLock::adopt(area) takes over a lock the area already holds.
//   While held, the guard calls area.unlock() (every row lock of the area, after writing the
//   pending row) at scope end, where a failure is kept, not thrown; unlock() does it earlier and
//   throws. release() hands the lock over: the guard
//   forgets it and the row stays locked. A guard moved from holds nothing.
#pragma once

#include "platform/dbf/cleanup.h"
#include "platform/dbf/workarea.h"

#include <utility>

namespace dbf {

class RowLock {
  public:
    RowLock() = default;
    explicit RowLock(WorkArea &area) : area_(area.lock() ? &area : nullptr) {}
    static RowLock appended(WorkArea &area) { return RowLock(area.append() ? &area : nullptr); }
    static RowLock adopt(WorkArea &area) { return RowLock(&area); }

    RowLock(RowLock &&other) noexcept : area_(std::exchange(other.area_, nullptr)) {}
    RowLock &operator=(RowLock &&other) noexcept(false)
    {
        if (this != &other) {
            unlock();
            area_ = std::exchange(other.area_, nullptr);
        }
        return *this;
    }
    RowLock(const RowLock &) = delete;
    RowLock &operator=(const RowLock &) = delete;

    // Unlocking writes the pending row, which may fail. Leaving the scope never throws: a failure
    // there is kept (cleanup.h), so a caller whose change must be known written commits it (or
    // calls unlock()) before the scope ends.
    ~RowLock()
    {
        if (area_)
            cleanUp([this] { unlock(); });
    }

    [[nodiscard]] bool held() const { return area_ != nullptr; }
    explicit operator bool() const { return held(); }

    void unlock()
    {
        if (WorkArea *a = std::exchange(area_, nullptr))
            a->unlock();
    }
    WorkArea *release() { return std::exchange(area_, nullptr); }

  private:
    explicit RowLock(WorkArea *area) : area_(area) {}
    WorkArea *area_ = nullptr;
};

} // namespace dbf
