// A table replaced on disk while it is open (another station restoring a backup renames its copy
// over the name): reading on, locking a row or writing is an error naming the file, never a signal,
// never a row of the other file, never a row of ours written where no one else sees it.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace dbf;

namespace {

// Rows wide enough that the newest ones lie pages beyond the end of a smaller replacement.
const std::vector<FieldSpec> kFields = {{"ID", FieldType::Character, 200}, {"SEQ", FieldType::Numeric, 8}};

std::string idOf(const WorkArea &t) { return t.getString("ID").substr(0, 6); }

// A table of `rows` rows whose ID says which file it is.
void makeTable(const std::string &path, const std::string &id, int rows)
{
    Engine e;
    ASSERT_TRUE(e.create(path, kFields));
    ASSERT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    for (int i = 1; i <= rows; ++i) {
        ASSERT_TRUE(e.current()->append());
        e.current()->setString("ID", id);
        e.current()->setNumber("SEQ", i);
    }
}

// Runs step; true when it threw the error of a replaced table naming it.
bool refusedAsReplaced(const std::function<void()> &step, const std::string &path)
{
    try {
        step();
    } catch (const Error &e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.kind(), ErrorKind::Replaced) << e.what();
        return e.kind() == ErrorKind::Replaced;
    }
    return false;
}

} // namespace

TEST(ReplacedTable, ReadsAndWritesOfAReplacedSharedTableAreRefused)
{
    struct Case {
        const char *name;
        int replacementRows; // the open table ends with 40 rows
    };
    const Case cases[] = {{"smaller", 3}, {"same size", 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbftest::TempDir dir;
        const std::string path = dir.file("MMC00.DBF");
        makeTable(path, "OURS", 20);
        makeTable(dir.file("COPY.DBF"), "THEIRS", c.replacementRows);

        Engine e;
        ASSERT_TRUE(e.open(path, "MMC", OpenMode::Shared));
        WorkArea &t = *e.current();
        t.goTo(20); // the rows read so far are mapped
        EXPECT_EQ(idOf(t), "OURS  ");
        for (int i = 21; i <= 40; ++i) { // the newest rows lie beyond what was mapped
            ASSERT_TRUE(t.append());
            t.setString("ID", "OURS");
            t.setNumber("SEQ", i);
            t.commit();
        }
        t.unlock();
        ASSERT_EQ(std::rename(dir.file("COPY.DBF").c_str(), path.c_str()), 0);

        EXPECT_TRUE(refusedAsReplaced([&] { t.goBottom(); }, path));
        EXPECT_TRUE(refusedAsReplaced(
            [&] {
                t.goTo(40);
                EXPECT_NE(idOf(t), "THEIRS");
            },
            path));
        EXPECT_TRUE(refusedAsReplaced(
            [&] {
                t.goTo(1);
                if (t.lock())
                    t.setString("ID", "LOST");
            },
            path));
        EXPECT_TRUE(refusedAsReplaced([&] { static_cast<void>(t.append()); }, path));
        EXPECT_TRUE(refusedAsReplaced([&] { t.recCount(); }, path));
        e.close("MMC");

        // the file now under the name is the replacement, untouched
        ASSERT_TRUE(e.open(path, "MMC", OpenMode::Shared));
        EXPECT_EQ(e.current()->recCount(), uint32_t(c.replacementRows));
        for (e.current()->goTop(); !e.current()->eof(); e.current()->skip())
            EXPECT_EQ(idOf(*e.current()), "THEIRS");
    }
}

// A table held exclusive keeps its rows to itself until commit: the commit that would write them
// into a file no longer under the name says so instead, once; what it held is given up, so its
// close writes nothing and tells nothing more.
TEST(ReplacedTable, TheCommitOfAReplacedExclusiveTableIsRefused)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("ETI00.DBF");
    makeTable(path, "OURS", 5);
    makeTable(dir.file("COPY.DBF"), "THEIRS", 5);
    Engine e;
    ASSERT_TRUE(e.open(path, "ETI", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    ASSERT_TRUE(t.append());
    t.setString("ID", "OURS");
    ASSERT_EQ(std::rename(dir.file("COPY.DBF").c_str(), path.c_str()), 0);
    EXPECT_TRUE(refusedAsReplaced([&] { t.commit(); }, path));
    EXPECT_NO_THROW(e.close("ETI"));

    ASSERT_TRUE(e.open(path, "ETI", OpenMode::Shared));
    EXPECT_EQ(e.current()->recCount(), 5u);
    for (e.current()->goTop(); !e.current()->eof(); e.current()->skip())
        EXPECT_EQ(idOf(*e.current()), "THEIRS");
}

// Removing the table under an open table is the same.
TEST(ReplacedTable, ARemovedTableIsRefusedToo)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("PRO00.DBF");
    makeTable(path, "OURS", 5);
    Engine e;
    ASSERT_TRUE(e.open(path, "PRO", OpenMode::Shared));
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_TRUE(refusedAsReplaced([&] { e.current()->goBottom(); }, path));
}
