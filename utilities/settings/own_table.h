// A one-row settings table opened for the length of a dialog or a save: opened unless the caller
// already has it open, and closed again only when it was opened here.
#pragma once

#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"

namespace utilities {

class OwnTable {
  public:
    explicit OwnTable(const char *alias);
    ~OwnTable();
    OwnTable(const OwnTable &) = delete;
    OwnTable &operator=(const OwnTable &) = delete;

    // Nothing when the table could not be opened (the error handler has said why).
    dbf::WorkArea *area() const;

  private:
    const char *alias_;
    bool openedHere_;
};

// Goes to the first row and locks it, appending it when the table has none.
[[nodiscard]] dbf::RowLock lockFirstRow(dbf::WorkArea &area);

} // namespace utilities
