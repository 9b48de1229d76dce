// Opens shared with another xBase runtime, which takes flock() on the whole file when it opens a
// table (LOCK_SH shared, LOCK_EX exclusive, refusing the open when it fails): every open of ours
// takes the same kind beside our open lock, so its opens and ours keep each other out as two of
// ours do, and our record and append locks go on as before. A held table (Engine::hold) keeps
// every other open out. Where the file system makes flock() a byte-range lock (NFS) it is left
// alone.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/worker_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace dbf;
using dbftest::Worker;
using dbftest::workerHolds;

namespace {

const std::vector<FieldSpec> kFields = {
    {"ID", FieldType::Character, 4}, {"SEQ", FieldType::Numeric, 8}, {"DAT", FieldType::Date, 8}};
const std::vector<TagSpec> kTags = {{"BYID", "ID", "", false}};

std::string makeTable(const dbftest::TempDir &dir, const std::string &name = "SHARED.DBF", int rows = 3)
{
    Engine e;
    const std::string path = dir.file(name);
    EXPECT_TRUE(e.create(path, kFields, kTags));
    EXPECT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    for (int i = 1; i <= rows; ++i) {
        EXPECT_TRUE(e.current()->append());
        e.current()->setString("ID", "R" + std::to_string(i));
    }
    return path;
}

const char *modeName(OpenMode mode) { return mode == OpenMode::Shared ? "shared" : "exclusive"; }

} // namespace

TEST(WholeFileLock, TheOtherRuntimesOpensAndOursKeepEachOtherOut)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir);
    struct Case {
        const char *theirs; // flock kind the other runtime holds
        OpenMode ours;
        bool opens;
    };
    const Case cases[] = {
        {"sh", OpenMode::Shared, true},
        {"sh", OpenMode::Exclusive, false},
        {"ex", OpenMode::Shared, false},
        {"ex", OpenMode::Exclusive, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.theirs) + " then ours " + modeName(c.ours));
        // they open first: our open fails as against an exclusive holder of ours
        {
            Worker them({"flock", path, c.theirs});
            ASSERT_EQ(them.readLine(), "ready");
            Engine e;
            e.setLockTimeout(100);
            int refused = 0;
            e.setNetworkErrorHook([&](const std::string &) { ++refused; });
            EXPECT_EQ(e.open(path, "T", c.ours), c.opens);
            EXPECT_EQ(refused, c.opens ? 0 : 1);
            EXPECT_EQ(them.wait(), 0);
        }
        // we open first: their open is refused in the same cases
        {
            Engine e;
            ASSERT_TRUE(e.open(path, "T", c.ours));
            EXPECT_EQ(workerHolds({"flock", path, c.theirs}), c.opens ? 0 : 2);
        }
    }
}

TEST(WholeFileLock, TwoOfOursShareAsBeforeAndTheirSharedOpenLeavesOurLocksAlone)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir);
    // another process of ours first, then this one
    struct Case {
        const char *first; // worker command
        OpenMode second;
        bool opens;
    };
    const Case cases[] = {
        {"holdshared", OpenMode::Shared, true},
        {"holdshared", OpenMode::Exclusive, false},
        {"holdexcl", OpenMode::Shared, false},
        {"holdexcl", OpenMode::Exclusive, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + modeName(c.second));
        Worker other({c.first, path});
        ASSERT_EQ(other.readLine(), "ready");
        Engine e;
        e.setLockTimeout(100);
        EXPECT_EQ(e.open(path, "T", c.second), c.opens);
        EXPECT_EQ(other.wait(), 0);
    }

    // Two shared opens of ours and one of the other runtime: record locks and appends of ours are
    // granted and refused exactly as between two of ours alone.
    Worker them({"flock", path, "sh"});
    ASSERT_EQ(them.readLine(), "ready");
    Engine e;
    e.setLockTimeout(100);
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.current();
    {
        Worker other({"holdlock", path, "2"});
        ASSERT_EQ(other.readLine(), "ready");
        t.goTo(2);
        EXPECT_FALSE(t.lock());
        t.goTo(3);
        EXPECT_TRUE(t.lock());
        ASSERT_TRUE(t.append());
        t.setString("ID", "R4");
        t.commit();
        t.unlock();
        EXPECT_EQ(other.wait(), 0);
    }
    Worker appender({"append", path, "W1", "2"});
    EXPECT_EQ(appender.wait(), 0);
    EXPECT_EQ(t.recCount(), 6u);
    t.goTo(2);
    EXPECT_TRUE(t.lock());
    EXPECT_EQ(them.wait(), 0);
}

// Their lock on the whole file covers the record locks of rows still to come: our append is
// refused as when the append lock is, and writes nothing.
TEST(WholeFileLock, TheirLockOnTheNewRecordRefusesOurAppend)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir);
    Engine e;
    e.setLockTimeout(100);
    int refused = 0;
    e.setNetworkErrorHook([&](const std::string &) { ++refused; });
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.current();
    const uint64_t size = std::filesystem::file_size(path);
    constexpr uint64_t kRows = 1000; // the record locks of rows 1..1000, the append lock left free
    {
        Worker them({"holdrange", path, std::to_string(0x7FFFFFFEull - kRows), std::to_string(kRows)});
        ASSERT_EQ(them.readLine(), "ready");
        EXPECT_FALSE(t.append());
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(t.recCount(), 3u);
        EXPECT_EQ(std::filesystem::file_size(path), size);
        EXPECT_EQ(them.wait(), 0);
    }
    ASSERT_TRUE(t.append());
    t.setString("ID", "R4");
    t.commit();
    EXPECT_EQ(t.recCount(), 4u);
}

TEST(WholeFileLock, AHeldTableKeepsEveryOtherOpenOutButItsOwnEngines)
{
    dbftest::TempDir dir;
    const std::string path = makeTable(dir);
    Engine e;
    e.setLockTimeout(100);
    {
        Worker other({"holdshared", path});
        ASSERT_EQ(other.readLine(), "ready");
        EXPECT_EQ(e.hold(path), nullptr); // open elsewhere: not held
        EXPECT_EQ(other.wait(), 0);
    }
    std::unique_ptr<TableHold> hold = e.hold(path);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(workerHolds({"holdshared", path}), 2);
    EXPECT_EQ(workerHolds({"flock", path, "sh"}), 2);
    Engine another;
    another.setLockTimeout(100);
    EXPECT_FALSE(another.open(path, "T", OpenMode::Shared));
    EXPECT_EQ(e.hold(path), nullptr);

    // its own engine opens and rebuilds it all the same, and the hold outlasts those
    ASSERT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    EXPECT_EQ(e.current()->recCount(), 3u);
    e.close("T");
    e.createIndex(path, kTags);
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    e.close("T");
    EXPECT_EQ(workerHolds({"flock", path, "sh"}), 2);

    hold.reset();
    EXPECT_EQ(workerHolds({"holdshared", path}), 0);
    EXPECT_EQ(workerHolds({"flock", path, "ex"}), 0);
}

// A restore puts prepared files in place by renaming them: holding the prepared file holds the
// table once it stands under the table's name.
TEST(WholeFileLock, TheHoldFollowsTheFileNotItsName)
{
    dbftest::TempDir dir;
    const std::string table = makeTable(dir);
    const std::string prepared = makeTable(dir, "PREPARED.DBF", 5);
    Engine e;
    std::unique_ptr<TableHold> hold = e.hold(prepared);
    ASSERT_NE(hold, nullptr);
    ASSERT_EQ(std::rename(prepared.c_str(), table.c_str()), 0);
    EXPECT_EQ(workerHolds({"holdshared", table}), 2);
    EXPECT_EQ(workerHolds({"flock", table, "sh"}), 2);
    ASSERT_TRUE(e.open(table, "T", OpenMode::Exclusive));
    EXPECT_EQ(e.current()->recCount(), 5u);
}

TEST(WholeFileLock, TakenOnlyWhereTheFileSystemKeepsItApartFromByteRanges)
{
    struct Case {
        const char *name;
        uint64_t type;
        bool apart;
    };
    const Case cases[] = {
        {"ext4", 0xEF53, true},      {"xfs", 0x58465342, true},   {"btrfs", 0x9123683E, true},
        {"tmpfs", 0x01021994, true}, {"nfs", 0x6969, false},      {"smb", 0x517B, false},
        {"cifs", 0xFF534D42, false}, {"smb2", 0xFE534D42, false}, {"fuse", 0x65735546, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wholeLockApartOn(c.type), c.apart) << c.name;
}
