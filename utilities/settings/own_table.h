// A one-row settings table opened for the length of a dialog or a save: opened unless the caller
// already has it open, and closed again only when it was opened here (core/tables/opened_here.h:
// end() on the normal path, whose failure is thrown; a scope left without it keeps the failure).
#pragma once

#include "core/tables/opened_here.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"

namespace utilities {

class OwnTable {
  public:
    explicit OwnTable(const char *alias);

    // Nothing when the table could not be opened (the error handler has said why).
    dbf::WorkArea *area() const;
    void end() { opened_.end(); }

  private:
    const char *alias_;
    core::OpenedHere opened_;
};

// Goes to the first row and locks it, appending it when the table has none.
[[nodiscard]] dbf::RowLock lockFirstRow(dbf::WorkArea &area);

} // namespace utilities
