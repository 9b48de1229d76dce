// The tables of one report run: opens the aliases that are not open yet (OPEN_FILES tells the user
// about one it could not open) and, however the run ends, puts back what it changed - each scope it
// set is cleared, with its area back in the order it was scoped in, and then either every table is
// closed (reports started from the menu or a period dialog) or only those the run opened (reports
// started from a dialog that holds a register open).
// A run that goes through calls end(), whose failure (the last writes of a scratch table on a full
// disk) is thrown to the run's caller once every table is closed. A session left without end() (a
// failure unwinding the run) does the same without throwing: what fails then is kept with the
// failure under way (platform/dbf/cleanup.h), so the user is told once.
#pragma once

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace reports::skeleton {

enum class ClosePolicy {
    AllTables,  // reports started from the menu or a period dialog
    OpenedOnly, // reports started from a dialog that holds a register open
};

class TableSession {
  public:
    TableSession(const QStringList &aliases, ClosePolicy policy);
    ~TableSession();
    // Puts back and closes as above; throws the first failure once all is done. Once only.
    TableSession(const TableSession &) = delete;
    TableSession &operator=(const TableSession &) = delete;
    void end();

    // False when an alias could not be opened.
    bool complete() const { return complete_; }

    // The area in `tag` order, at the top.
    dbf::WorkArea &ordered(const char *alias, const char *tag);
    // The same, limited to the keys top ... bottom (CP1252 bytes) until the session ends.
    dbf::WorkArea &scoped(const char *alias, const char *tag, const std::string &top, const std::string &bottom);

  private:
    ClosePolicy policy_;
    std::vector<std::string> opened_;
    std::vector<std::pair<std::string, int>> scoped_; // alias, tag number
    bool complete_ = true;
    bool ended_ = false;
};

} // namespace reports::skeleton
