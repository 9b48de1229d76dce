// The small table the crash and sharing tests of units of work write: a number, a name and an
// active flag, a numeric tag, a tag with a FOR condition and a descending one; rows that fill()
// appends are numbered COD = i and named name(i).
#pragma once

#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dbftest {

inline const std::vector<dbf::FieldSpec> kUnitFields = {
    {"COD", dbf::FieldType::Numeric, 8},
    {"NOME", dbf::FieldType::Character, 12},
    {"AI", dbf::FieldType::Character, 1},
};
inline const std::vector<dbf::TagSpec> kUnitTags = {
    {"T1", "COD", "", false},
    {"T2", "NOME", "AI = \"A\"", false},
    {"T3", "NOME+AI", "", true},
};

inline std::string name(long i) { return "N" + std::to_string(i * 7919 % 1000); }
// name(i) as the 12-character field holds it.
inline std::string padded(const std::string &s) { return s + std::string(12 - s.size(), ' '); }

// Appends rows from..to to the table open under alias T, each locked, written and let go.
inline void fill(dbf::Engine &e, long from, long to)
{
    dbf::WorkArea &t = *e.area("T");
    for (long i = from; i <= to; ++i) {
        ASSERT_TRUE(t.append());
        t.setNumber("COD", double(i));
        t.setString("NOME", name(i));
        t.setString("AI", i % 3 ? "A" : "I");
        t.unlock();
    }
}

// Opens path under alias T in a child process, on an engine of its own, begins a unit there and
// runs work(engine); the child then dies inside the unit, where it stands (no destructor runs).
// The test fails unless the table opened and work returned true.
template <class Work> void dieInsideUnit(const std::string &path, Work work)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dbf::Engine dying;
        if (!dying.open(path, "T", dbf::OpenMode::Shared))
            ::_exit(3);
        dying.beginUnit();
        ::_exit(work(dying) ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace dbftest
