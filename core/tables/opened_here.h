// Tables a piece of work opens for itself: each alias the caller does not have open already is
// opened (OPEN_FILES, which tells the user of one that would not open), and at the end only those
// opened here are closed, and the caller's current table is made current again.
// end() does it on the normal path and throws the first failure of a close (a pending write on a
// full disk) once every one is closed. A scope left without end() - a failure unwinding it - does
// the same without throwing: what fails then is kept with the failure under way
// (platform/dbf/cleanup.h).
#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace core {

class OpenedHere {
  public:
    explicit OpenedHere(const QStringList &aliases = {});
    ~OpenedHere();
    OpenedHere(const OpenedHere &) = delete;
    OpenedHere &operator=(const OpenedHere &) = delete;

    // Opens one more alias as the constructor does.
    void open(const QString &alias);
    // Every alias asked for is open.
    bool complete() const { return complete_; }
    // Once only.
    void end();

  private:
    std::vector<std::string> opened_;
    std::string callers_; // the alias current when the work began
    bool complete_ = true;
    bool ended_ = false;
};

} // namespace core
