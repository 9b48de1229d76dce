// Another xBase runtime places its record, append and file locks by whether the table's same-name
// CDX is there; header byte 28 may say otherwise (an index file deleted to "repair" the data, a
// header written by a program that did not set it), and another program may create or remove the
// index while a table is open. Wherever the two readings disagree, or have come to, our locks lie
// in both layouts, so that a process of either reading, the other runtime's or a new one of ours,
// meets them both ways; where they agree on an index, nothing changes.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/our_locks.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/unit_table.h"
#include "tests/platform/dbf/worker_process.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace dbf;
using dbftest::kAppend;
using dbftest::letGo;
using dbftest::Ours;
using dbftest::row;
using dbftest::take;
using dbftest::workerHolds;

namespace {

// Three rows, COD 1 to 3, with the index (byte 28 set) or without.
std::string makeTable(const dbftest::TempDir &dir, bool indexed)
{
    Engine e;
    const std::string path = dir.file("EMP00.DBF");
    EXPECT_TRUE(e.create(path, dbftest::kUnitFields, indexed ? dbftest::kUnitTags : std::vector<TagSpec>{}));
    EXPECT_TRUE(e.open(path, "T", OpenMode::Shared));
    dbftest::fill(e, 1, 3);
    return path;
}

// What another program does to the files: gives the table an index of its own making (the file and
// byte 28), or removes the index file, or writes byte 28 alone.
void makeIndex(const std::string &path)
{
    CdxFile::create(indexPathFor(path), {CdxTagDef{"COD", "COD", "", false, KeyType::Numeric, 8}});
    DbfFile(path).setStructuralIndex(true);
}
void removeIndex(const std::string &path) { ASSERT_EQ(::unlink(indexPathFor(path).c_str()), 0); }
void clearByte28(const std::string &path) { DbfFile(path).setStructuralIndex(false); }

struct Disagreement {
    const char *name;
    bool indexed;                                       // the table as made
    std::function<void(const std::string &)> before;    // before our open
    std::function<void(const std::string &)> whileOpen; // after it
};
const Disagreement kDisagreements[] = {
    {"index made while open", false, nullptr, makeIndex},
    {"byte 28 set, no index file", true, removeIndex, nullptr},
    {"byte 28 clear, index file there", true, clearByte28, nullptr},
    {"index removed while open", true, nullptr, removeIndex},
};

// Their lock, taken at the offsets of a reading: "cdx" (the other runtime's: the index file is
// there) or "header" (byte 28).
std::vector<std::string> theirs(const std::string &path, const char *reading, std::vector<std::string> lock)
{
    lock.insert(lock.begin(), {"layoutlock", path, reading});
    return lock;
}

std::string describe(const char *name, const std::vector<std::string> &theirs, const Ours &ours)
{
    std::string s = std::string(name) + ": their";
    for (size_t i = 2; i < theirs.size(); ++i)
        s += " " + theirs[i];
    return s + ", our " + (ours.kind == Ours::Kind::Append ? "append" : "lock of row " + std::to_string(ours.row));
}

// Our engine with the table open under T, the files made to disagree around the open.
struct Opened {
    dbftest::TempDir dir;
    std::string path;
    Engine e;
    explicit Opened(const Disagreement &d)
    {
        path = makeTable(dir, d.indexed);
        if (d.before)
            d.before(path);
        e.setLockTimeout(100);
        EXPECT_TRUE(e.open(path, "T", OpenMode::Shared));
        if (d.whileOpen)
            d.whileOpen(path);
    }
    WorkArea &t() { return *e.area("T"); }
};

} // namespace

TEST(LockLayouts, OurLocksRefuseEitherReadingWhereTheFilesDisagree)
{
    struct Cell {
        Ours ours;
        const char *reading;
        std::vector<std::string> lock; // "new": the row our append made
        bool refused;
    };
    const Cell cells[] = {
        {row(1), "cdx", {"record", "1"}, true},       {row(1), "header", {"record", "1"}, true},
        {row(1), "cdx", {"record", "2"}, false},      {row(1), "cdx", {"file"}, true},
        {row(1), "header", {"file"}, true},           {kAppend, "cdx", {"append"}, true},
        {kAppend, "header", {"append"}, true},        {kAppend, "cdx", {"record", "new"}, true},
        {kAppend, "header", {"record", "new"}, true}, {kAppend, "cdx", {"record", "2"}, false},
    };
    for (const Disagreement &d : kDisagreements) {
        Opened o(d);
        for (const Cell &c : cells) {
            std::vector<std::string> lock = theirs(o.path, c.reading, c.lock);
            SCOPED_TRACE(describe(d.name, lock, c.ours));
            ASSERT_TRUE(take(o.t(), c.ours));
            if (lock.back() == "new")
                lock.back() = std::to_string(o.t().recNo());
            EXPECT_EQ(workerHolds(lock), c.refused ? 2 : 0);
            letGo(o.t(), c.ours);
            EXPECT_EQ(workerHolds(lock), 0) << "once ours is let go";
        }
    }
}

TEST(LockLayouts, EitherReadingsLocksRefuseOursWhereTheFilesDisagree)
{
    struct Cell {
        const char *reading;
        std::vector<std::string> lock;
        Ours ours;
        bool refused;
    };
    const Cell cells[] = {
        {"cdx", {"record", "2"}, row(2), true},  {"header", {"record", "2"}, row(2), true},
        {"cdx", {"record", "2"}, row(3), false}, {"cdx", {"append"}, kAppend, true},
        {"header", {"append"}, kAppend, true},   {"cdx", {"header"}, kAppend, true},
        {"cdx", {"file"}, row(2), true},         {"header", {"file"}, row(2), true},
        {"cdx", {"file"}, kAppend, true},
    };
    for (const Disagreement &d : kDisagreements) {
        Opened o(d);
        for (const Cell &c : cells) {
            const std::vector<std::string> lock = theirs(o.path, c.reading, c.lock);
            SCOPED_TRACE(describe(d.name, lock, c.ours));
            dbftest::Worker them(lock);
            ASSERT_EQ(them.readLine(), "ready");
            const bool had = take(o.t(), c.ours);
            EXPECT_EQ(!had, c.refused);
            if (had)
                letGo(o.t(), c.ours);
            EXPECT_EQ(them.wait(), 0);
        }
    }
}

// The first case of all: our program holds a row of a table without an index, another program
// gives the table one, and then a new process of the other program and a new process of ours
// (both reading the tagged layout now) want the same row.
TEST(LockLayouts, ARowHeldBeforeAnIndexWasMadeStaysHeldForNewProcesses)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, false);
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    t.goTo(1);
    ASSERT_TRUE(t.lock());
    makeIndex(path);
    EXPECT_EQ(workerHolds(theirs(path, "cdx", {"record", "1"})), 2) << "the other program";
    EXPECT_EQ(workerHolds({"holdlock", path, "1", "100"}), 2) << "a new process of ours";
    EXPECT_EQ(workerHolds({"holdlock", path, "2", "100"}), 0) << "another row";
    t.unlock();
    EXPECT_EQ(workerHolds({"holdlock", path, "1", "100"}), 0) << "once ours is let go";
}

// Where byte 28 and the index file agree that the table has its index (every table with tags),
// the locks lie where they always did: nothing is taken at the other layout's offsets.
TEST(LockLayouts, NothingChangesWhereTheFilesAgree)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, true);
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    t.goTo(1);
    ASSERT_TRUE(t.lock());
    const DbfFile file(path);
    EXPECT_EQ(workerHolds(theirs(path, "cdx", {"record", "1"})), 2);
    EXPECT_EQ(workerHolds({"holdrange", path, std::to_string(file.recordLockIn(DbfFile::kPlain, 1)), "1"}), 0);
    EXPECT_EQ(workerHolds({"holdrange", path, std::to_string(DbfFile::appendLockIn(DbfFile::kPlain)), "1"}), 0);
    t.unlock();
}
