// A walk over a shared table that reads in batches. While a ReadBatch lives, the steps of its work
// area (goTop/goBottom, skip, seek, goTo, wildSeek, keyCount/keyPosition, recCount; field reads
// cost nothing anyway) run under one hold of the index's read lock, and the table's row count and
// the index's change counter are looked at once per batch instead of once per step. A batch ends
// after a few hundred steps or a few tens of milliseconds, and at once when any work area of this
// engine writes; the next step starts a new one, where the changes other workstations made
// meanwhile become visible. A writer elsewhere thus waits at most for one batch.
// On an exclusive open it costs nothing. Batches nest. It must end before its work area closes,
// and it is for walks that go on without pause: never hold one while waiting for the user.
#pragma once

namespace dbf {

class WorkArea;

class ReadBatch {
  public:
    explicit ReadBatch(WorkArea &area);
    ~ReadBatch();
    ReadBatch(const ReadBatch &) = delete;
    ReadBatch &operator=(const ReadBatch &) = delete;

  private:
    WorkArea &area_;
};

} // namespace dbf
