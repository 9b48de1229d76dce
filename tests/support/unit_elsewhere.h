// Another process in the middle of a unit of work on a table, as a workstation in the middle of a
// posting holds it: a child process, on an engine of its own (prepare registers the functions the
// table's keys call), opens the table shared, begins a unit and writes row `row` again as it is,
// which takes the table's index for the unit (others wait to read or write it). It holds all that
// until release() (or the end of this object), then ends its unit and closes the table.
//     testsupport::UnitElsewhere other(path, 10);
//     ASSERT_TRUE(other.holding());
//     ... (the index is the other process's)
//     EXPECT_EQ(other.release(), 0);
#pragma once

#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class UnitElsewhere {
  public:
    explicit UnitElsewhere(const std::string &dbfPath, uint32_t row,
                           const std::function<void(dbf::Engine &)> &prepare = {})
    {
        // Not inherited by programs started later (another test process): the other end must see
        // the pipe closed when this one closes it.
        int ready[2], go[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            ::_exit(holdUnit(dbfPath, row, prepare, ready[1], go[0]));
        }
        ::close(ready[1]);
        ::close(go[0]);
        release_ = go[1];
        char c = 0;
        holding_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~UnitElsewhere() { release(); }
    UnitElsewhere(const UnitElsewhere &) = delete;
    UnitElsewhere &operator=(const UnitElsewhere &) = delete;

    bool holding() const { return holding_; }
    // Lets the other process end its unit; its exit code (0: it held the unit and ended it).
    int release()
    {
        if (release_ >= 0)
            ::close(release_);
        release_ = -1;
        if (pid_ <= 0)
            return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        holding_ = false;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    static int holdUnit(const std::string &path, uint32_t row, const std::function<void(dbf::Engine &)> &prepare,
                        int ready, int go)
    {
        try {
            dbf::Engine e;
            if (prepare)
                prepare(e);
            if (!e.open(path, "ELSEWHERE", dbf::OpenMode::Shared))
                return 2;
            dbf::WorkArea &t = *e.current();
            e.beginUnit();
            t.goTo(row);
            if (!t.lock())
                return 2;
            t.recall(); // the row as it is, written again
            t.commit();
            const char c = 'r';
            if (::write(ready, &c, 1) != 1)
                return 3;
            char b;
            while (::read(go, &b, 1) > 0) {
            }
            e.endUnit();
            e.closeAll();
        } catch (...) {
            return 3;
        }
        return 0;
    }

    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

} // namespace testsupport
