// An append that is refused leaves nothing behind. Another process holds a unit on the table's
// index, so the new row's commit is refused after the lock wait; inside a unit of ours or not, the
// table and its index are then byte for byte as before, and another program that wanted to append
// meanwhile appends after them as if the refused row had never been. Should a program that ignores
// the append lock have appended after the row all the same, the row stays, deleted, with its keys.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/tags_match_rows.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/unit_table.h"
#include "tests/platform/dbf/worker_process.h"
#include "tests/support/unit_elsewhere.h"
#include "tests/support/write_sweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>

using namespace dbf;

namespace {

class RefusedAppend : public ::testing::Test {
  protected:
    void SetUp() override
    {
        path = dir.file("T.DBF");
        ASSERT_TRUE(e.create(path, dbftest::kUnitFields, dbftest::kUnitTags));
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        dbftest::fill(e, 1, 300);
        e.setLockTimeout(300);
    }
    std::string bytes(const std::string &file) const { return sweep::bytesOf(file); }
    std::vector<std::string> tagsNotMatchingRows() const
    {
        return dbftest::tagsNotMatchingRows(path, indexPathFor(path), e);
    }
    // Appends a row COD 301 and commits it; the error the commit met.
    std::optional<Error> appendAndCommit()
    {
        WorkArea &t = *e.area("T");
        EXPECT_TRUE(t.append());
        t.setNumber("COD", 301);
        t.setString("NOME", "NOVO");
        t.setString("AI", "A");
        try {
            t.commit();
        } catch (const Error &err) {
            return err;
        }
        return std::nullopt;
    }

    // A program that ignores the append lock appends row 302 (COD 302) behind our row 301: its
    // row and its count, written straight into the file.
    void appendBehindRegardlessOfTheLock() const
    {
        DbfFile raw(path);
        std::vector<char> row(raw.recordLength(), ' ');
        std::memcpy(row.data() + 1, "     302INTRUSO", 15);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(raw.headerLength() + 301ull * raw.recordLength()));
        f.write(row.data(), std::streamsize(row.size()));
        f.put(0x1A);
        const unsigned char count[4] = {0x2E, 0x01, 0, 0}; // 302
        f.seekp(4);
        f.write(reinterpret_cast<const char *>(count), 4);
    }
    // Per tag, by name: the rows it holds.
    std::map<std::string, std::set<uint32_t>> rowsInTags() const
    {
        std::map<std::string, std::set<uint32_t>> out;
        auto cdx = CdxFile::open(indexPathFor(path), true);
        for (int i = 0; i < cdx->tagCount(); ++i)
            for (auto c = cdx->tag(i).first(); c.valid(); c.next())
                out[cdx->tag(i).def().name].insert(c.recno());
        return out;
    }

    dbftest::TempDir dir;
    Engine e;
    std::string path;
};

} // namespace

// The case: the other process rewrote row 10 inside its unit and keeps the unit open; an
// append here, outside a unit and inside one, is refused at the index. Meanwhile another program
// (standing in for the other xBase runtime) waits to append: its rows come right after row 300.
TEST_F(RefusedAppend, IndexHeldByAnotherProcessesUnit)
{
    for (const bool inUnit : {false, true}) {
        SCOPED_TRACE(inUnit ? "inside a unit" : "outside a unit");
        WorkArea &t = *e.area("T");
        const uint32_t rowsBefore = t.recCount();
        const std::string dbfBefore = bytes(path), cdxBefore = bytes(indexPathFor(path));
        const long cod = inUnit ? 2000 : 1000;
        dbftest::Worker peer({"peer", path, "0", "PEER", "0", "0", std::to_string(cod), "3"});
        ASSERT_EQ(peer.readLine(), "ready");
        testsupport::UnitElsewhere other(path, 10);
        ASSERT_TRUE(other.holding());
        std::optional<WorkUnit> unit;
        if (inUnit)
            unit.emplace(e);
        ASSERT_TRUE(t.append());
        peer.send("go"); // it waits for the append lock
        t.setNumber("COD", 301);
        t.setString("NOME", "NOVO");
        t.setString("AI", "A");
        try {
            t.commit();
            ADD_FAILURE() << "the commit went through an index held by another process";
        } catch (const Error &err) {
            EXPECT_EQ(err.kind(), ErrorKind::InUse) << err.what();
            EXPECT_EQ(err.table(), path);
        }
        if (unit) {
            EXPECT_TRUE(unit->abandon());
        }
        t.unlock();
        EXPECT_TRUE(t.eof());
        EXPECT_TRUE(bytes(indexPathFor(path)) == cdxBefore);
        EXPECT_EQ(other.release(), 0);
        EXPECT_EQ(peer.wait(), 0);

        const std::string dbfAfter = bytes(path);
        // Row 10 written again as it was; what changed is the other program's rows and count.
        EXPECT_TRUE(dbfAfter.compare(32, dbfBefore.size() - 33, dbfBefore, 32, dbfBefore.size() - 33) == 0);
        EXPECT_EQ(t.recCount(), rowsBefore + 3);
        for (uint32_t r = rowsBefore + 1; r <= rowsBefore + 3; ++r) {
            t.goTo(r);
            EXPECT_FALSE(t.deleted()) << r;
            EXPECT_EQ(t.getNumber("COD"), double(cod + r - rowsBefore)) << r;
        }
        EXPECT_EQ(tagsNotMatchingRows(), std::vector<std::string>{});
    }
    // And the next append goes through.
    EXPECT_FALSE(appendAndCommit().has_value());
    e.area("T")->unlock();
    EXPECT_EQ(tagsNotMatchingRows(), std::vector<std::string>{});
}

// A program that ignores the append lock appended row 302 behind our row 301, whose commit then
// fails: the count and row 302 are left alone, row 301 stays marked deleted, in every tag its
// bytes call for (the rules a recovery follows for a dead unit's rows).
TEST_F(RefusedAppend, RowsAppendedBehindItRegardlessOfTheLockStay)
{
    WorkArea &t = *e.area("T");
    ASSERT_TRUE(t.append());
    t.setNumber("COD", 301);
    t.setString("NOME", "NOVO");
    t.setString("AI", "A");
    appendBehindRegardlessOfTheLock();
    {
        sweep::Armed full(1, false); // the row's own write fails
        EXPECT_THROW(t.commit(), Error);
    }
    t.unlock();
    EXPECT_EQ(t.recCount(), 302u);
    t.goTo(301);
    EXPECT_TRUE(t.deleted());
    t.goTo(302);
    EXPECT_FALSE(t.deleted());
    EXPECT_EQ(t.getNumber("COD"), 302);
    e.close("T");

    // Every tag holds row 301 where its FOR lets it (the blank row's AI is not "A"); nothing
    // holds row 302, which nobody indexed.
    for (const auto &[tag, rows] : rowsInTags()) {
        const bool wanted = tag != "T2";
        EXPECT_EQ(rows.count(301), wanted ? 1u : 0u) << tag;
        EXPECT_EQ(rows.count(302), 0u) << tag;
        EXPECT_EQ(rows.size(), wanted ? 301u : 200u) << tag; // fill(): AI "A" on 2 of 3
    }
}

// The same behind a unit given up: it rewrote row 10 and appended row 301, and the other program
// appended row 302 regardless of the append lock the unit held. The give-up puts row 10 back but
// cuts nothing: the count and row 302 stay, and row 301 stays marked deleted, in every tag the
// bytes the unit wrote call for.
TEST_F(RefusedAppend, RowsAppendedBehindAGivenUpUnitStay)
{
    WorkArea &t = *e.area("T");
    {
        WorkUnit unit(e);
        t.goTo(10);
        ASSERT_TRUE(t.lock());
        t.setString("NOME", "MUDADO");
        ASSERT_TRUE(t.append());
        t.setNumber("COD", 301);
        t.setString("NOME", "NOVO");
        t.setString("AI", "A");
        t.commit();
        appendBehindRegardlessOfTheLock();
        ASSERT_TRUE(unit.abandon());
    }
    t.unlock();
    EXPECT_EQ(t.recCount(), 302u);
    t.goTo(10);
    EXPECT_EQ(t.getString("NOME"), dbftest::padded(dbftest::name(10)));
    t.goTo(301);
    EXPECT_TRUE(t.deleted());
    EXPECT_EQ(t.getNumber("COD"), 301);
    t.goTo(302);
    EXPECT_FALSE(t.deleted());
    EXPECT_EQ(t.getNumber("COD"), 302);
    e.close("T");

    for (const auto &[tag, rows] : rowsInTags()) {
        EXPECT_EQ(rows.count(301), 1u) << tag;
        EXPECT_EQ(rows.count(302), 0u) << tag;
        EXPECT_EQ(rows.size(), tag == "T2" ? 201u : 301u) << tag;
    }
}
