// Another xBase runtime writing the same folder takes its record, append (which is its header lock
// too) and file locks at offsets of its own, laid out one way for a table with a structural index
// and another for a table without: a second process in its place takes them there, on a table of
// each kind, and every lock of ours meets every lock of its where the two must exclude each other,
// both ways. A unit given up leaves no lock behind on the row it cut.
#include "platform/dbf/engine.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/our_locks.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/unit_table.h"
#include "tests/platform/dbf/worker_process.h"

#include <gtest/gtest.h>

using namespace dbf;
using dbftest::kAppend;
using dbftest::letGo;
using dbftest::Ours;
using dbftest::row;
using dbftest::take;
using dbftest::workerHolds;

namespace {

struct TableKind {
    const char *name;
    std::vector<TagSpec> tags;
};
const TableKind kKinds[] = {{"with its index", dbftest::kUnitTags}, {"without an index", {}}};

// Three rows, COD 1 to 3.
std::string makeTable(const dbftest::TempDir &dir, const TableKind &kind)
{
    Engine e;
    const std::string path = dir.file(kind.tags.empty() ? "PLAIN.DBF" : "TAGGED.DBF");
    EXPECT_TRUE(e.create(path, dbftest::kUnitFields, kind.tags));
    EXPECT_TRUE(e.open(path, "T", OpenMode::Shared));
    dbftest::fill(e, 1, 3);
    EXPECT_EQ(DbfFile(path).recordCount(), 3u);
    return path;
}

std::vector<std::string> theirLock(const std::string &path, std::vector<std::string> lock)
{
    lock.insert(lock.begin(), {"theirlock", path});
    return lock;
}

std::string named(const TableKind &kind, const std::vector<std::string> &theirs, const Ours &ours)
{
    std::string s = std::string(kind.name) + ": their";
    for (const std::string &w : theirs)
        s += " " + w;
    return s + ", our " + (ours.kind == Ours::Kind::Append ? "append" : "lock of row " + std::to_string(ours.row));
}

} // namespace

TEST(PeerLocks, TheirLocksRefuseOursOnEveryTable)
{
    struct Cell {
        std::vector<std::string> theirs;
        Ours ours;
        bool refused;
    };
    const Cell cells[] = {
        {{"record", "2"}, row(2), true}, {{"record", "2"}, row(3), false}, {{"record", "2"}, kAppend, false},
        {{"append"}, kAppend, true},     {{"append"}, row(2), false},      {{"header"}, kAppend, true},
        {{"file"}, row(2), true},        {{"file"}, kAppend, true},
    };
    for (const TableKind &kind : kKinds) {
        dbftest::TempDir dir;
        const std::string path = makeTable(dir, kind);
        Engine e;
        e.setLockTimeout(100);
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        WorkArea &t = *e.area("T");
        for (const Cell &c : cells) {
            SCOPED_TRACE(named(kind, c.theirs, c.ours));
            dbftest::Worker them(theirLock(path, c.theirs));
            ASSERT_EQ(them.readLine(), "ready");
            const bool had = take(t, c.ours);
            EXPECT_EQ(!had, c.refused);
            if (had)
                letGo(t, c.ours);
            EXPECT_EQ(them.wait(), 0);
        }
    }
}

TEST(PeerLocks, OurLocksRefuseTheirsOnEveryTable)
{
    struct Cell {
        Ours ours;
        std::vector<std::string> theirs; // "new": the row our append made
        bool refused;
    };
    const Cell cells[] = {
        {row(2), {"record", "2"}, true},    {row(2), {"record", "3"}, false},  {row(2), {"file"}, true},
        {row(2), {"append"}, false},        {kAppend, {"append"}, true},       {kAppend, {"header"}, true},
        {kAppend, {"record", "new"}, true}, {kAppend, {"record", "2"}, false}, {kAppend, {"file"}, true},
    };
    for (const TableKind &kind : kKinds) {
        dbftest::TempDir dir;
        const std::string path = makeTable(dir, kind);
        Engine e;
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        WorkArea &t = *e.area("T");
        for (const Cell &c : cells) {
            SCOPED_TRACE(named(kind, c.theirs, c.ours));
            ASSERT_TRUE(take(t, c.ours));
            std::vector<std::string> theirs = c.theirs;
            if (theirs.back() == "new")
                theirs.back() = std::to_string(t.recNo());
            EXPECT_EQ(workerHolds(theirLock(path, theirs)), c.refused ? 2 : 0);
            letGo(t, c.ours);
            if (c.refused) {
                EXPECT_EQ(workerHolds(theirLock(path, theirs)), 0) << "once ours is let go";
            }
        }
    }
}

// A unit that appended and is given up while its table stays open (a posting refused) cuts its row
// and keeps no lock on it: whoever appends next, at once, gets that row's number.
TEST(PeerLocks, AUnitGivenUpLeavesNoLockOnTheRowItCut)
{
    for (const TableKind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        dbftest::TempDir dir;
        const std::string path = makeTable(dir, kind);
        Engine e;
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        WorkArea &t = *e.area("T");
        {
            WorkUnit unit(e);
            ASSERT_TRUE(t.append());
            t.setNumber("COD", 4);
            t.setString("NOME", "RECUSADO");
            t.commit();
            ASSERT_TRUE(unit.abandon());
        }
        EXPECT_EQ(t.recCount(), 3u);
        EXPECT_EQ(workerHolds(theirLock(path, {"record", "4"})), 0) << "the cut row's lock is free";

        dbftest::Worker peer({"peer", path, "0", "PEER", "0", "0", "100", "1"});
        ASSERT_EQ(peer.readLine(), "ready");
        peer.send("go");
        EXPECT_EQ(peer.wait(), 0) << "the other program's append went through";
        ASSERT_EQ(t.recCount(), 4u);
        t.goTo(4);
        EXPECT_EQ(t.getNumber("COD"), 101);
        EXPECT_FALSE(t.deleted());
    }
}
