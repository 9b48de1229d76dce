// Another xBase program writing the same folder at the same time (the worker standing in for it
// takes only the locks such a program takes and knows nothing of the journal): a unit given up
// here, or cut short by a kill and undone by the next process, never takes its writes away.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/expr/expression.h"
#include "platform/dbf/table/dbf_file.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/tags_match_rows.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/unit_table.h"
#include "tests/platform/dbf/worker_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace dbf;
using dbftest::fill;
using dbftest::kUnitFields;
using dbftest::kUnitTags;
using dbftest::name;
using dbftest::padded;

namespace {

struct Row {
    bool deleted;
    long cod; // 0 for a blank row
    std::string nome;
};

// Every row as the file holds it, deleted ones included.
std::vector<Row> rowsOf(const std::string &path)
{
    DbfFile f(path);
    std::vector<Row> out;
    std::vector<char> rec(f.recordLength());
    for (uint32_t r = 1; r <= f.recordCount(); ++r) {
        f.readRecord(r, rec.data());
        const std::string cod(rec.data() + 1, 8);
        const bool blank = cod.find_first_not_of(' ') == std::string::npos;
        out.push_back(Row{rec[0] == '*', blank ? 0 : std::stol(cod), std::string(rec.data() + 9, 12)});
    }
    return out;
}

// The tags that do not list exactly the keys their expressions make from every row.
std::vector<std::string> tagsNotMatchingRows(const Engine &e, const std::string &path)
{
    return dbftest::tagsNotMatchingRows(path, indexPathFor(path), e);
}

class PeerWriters : public ::testing::Test {
  protected:
    void SetUp() override
    {
        path = dir.file("T.DBF");
        ASSERT_TRUE(e.create(path, kUnitFields, kUnitTags));
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        fill(e, 1, 300);
        e.close("T");
        e.setNoticeHook([this](const Notice &n) { notices.push_back(n); });
    }
    dbftest::TempDir dir;
    Engine e;
    std::string path;
    std::vector<Notice> notices;
};

} // namespace

// The unit writes row 12 and appends; the other program, holding row 13, then rewrites it and
// other rows and appends, but waits for the index the unit holds, so none of its writes lands
// before the unit, meeting row 13 locked, is given up. The rollback then leaves the files as they
// were, and every write of the other program comes after it, whole, with its keys.
TEST_F(PeerWriters, AUnitGivenUpLeavesTheOtherProgramsWritesThatWaitedForIt)
{
    e.setLockTimeout(300);
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    dbftest::Worker peer({"peer", path, "13", "PEER", "20", "40", "1000", "50"});
    ASSERT_EQ(peer.readLine(), "ready") << "the other program holds row 13";
    {
        WorkUnit unit(e);
        t.goTo(12);
        ASSERT_TRUE(t.lock());
        t.setString("NOME", "UNIT");
        t.commit();
        fill(e, 301, 310);
        peer.send("go"); // it writes row 13: its index write waits for the unit
        t.setOrder(1);
        ASSERT_TRUE(t.seek(305.0)) << "the unit reads its own index meanwhile, and keeps it locked";
        t.setOrder(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const std::vector<Row> during = rowsOf(path);
        ASSERT_EQ(during.size(), 310u);
        EXPECT_EQ(during[12].nome, padded(name(13))) << "nothing of the other program's lands during the unit";
        t.goTo(13);
        EXPECT_FALSE(t.lock()) << "held by the other program";
        ASSERT_TRUE(unit.abandon());
    }
    EXPECT_EQ(peer.wait(), 0);
    e.close("T");

    const std::vector<Row> rows = rowsOf(path);
    ASSERT_EQ(rows.size(), 350u) << "the unit's appended rows gone, the other program's 50 there";
    EXPECT_EQ(rows[11].nome, padded(name(12))) << "the unit's change is gone";
    EXPECT_EQ(rows[12].nome, padded("PEER"));
    for (uint32_t r = 20; r <= 40; ++r)
        EXPECT_EQ(rows[r - 1].nome, padded("PEER")) << r;
    for (uint32_t r = 301; r <= 350; ++r) {
        EXPECT_EQ(rows[r - 1].cod, long(1000 + r - 300)) << r;
        EXPECT_FALSE(rows[r - 1].deleted) << r;
    }
    EXPECT_EQ(tagsNotMatchingRows(e, path), std::vector<std::string>{});
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    e.area("T")->setOrder(1);
    EXPECT_TRUE(e.area("T")->seek(1050.0)) << "the other program's keys are found";
    e.close("T");
}

// A process killed inside a unit that appended rows and rewrote rows 7 and 8; the other program,
// which knows nothing of the journal, then rewrites row 8 and appends 3 rows. The next process
// to open the table undoes the dead unit without taking anything of the other program away: the
// unit's appended rows are marked deleted (rows were appended after them), row 8 stays as the
// other program wrote it, row 7 is put back, and the index is mended key by key.
TEST_F(PeerWriters, ADeadUnitIsUndoneAroundWhatAnotherProgramWroteAfterIt)
{
    dbftest::dieInsideUnit(path, [](Engine &dying) {
        fill(dying, 301, 310);
        WorkArea &t = *dying.area("T");
        for (uint32_t r : {7u, 8u}) {
            t.goTo(r);
            if (!t.lock())
                return false;
            t.setString("NOME", "HALF");
            t.setString("AI", "A");
            t.commit();
        }
        return true;
    });

    dbftest::Worker peer({"peer", path, "0", "PEER", "8", "8", "2000", "3"});
    ASSERT_EQ(peer.readLine(), "ready");
    peer.send("go");
    ASSERT_EQ(peer.wait(), 0);

    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Notice::Kind::WorkRolledBack);
    WorkArea &t = *e.area("T");
    EXPECT_EQ(t.recCount(), 313u) << "no row lost";
    t.setOrder(1);
    EXPECT_FALSE(t.seek(305.0)) << "the dead unit's rows are hidden";
    EXPECT_TRUE(t.seek(2002.0)) << "the other program's rows are found";
    e.close("T");

    const std::vector<Row> rows = rowsOf(path);
    ASSERT_EQ(rows.size(), 313u);
    EXPECT_EQ(rows[6].nome, padded(name(7))) << "put back";
    EXPECT_EQ(rows[7].nome, padded("PEER")) << "left as the other program wrote it";
    for (uint32_t r = 301; r <= 310; ++r)
        EXPECT_TRUE(rows[r - 1].deleted) << r;
    for (uint32_t r = 311; r <= 313; ++r) {
        EXPECT_FALSE(rows[r - 1].deleted) << r;
        EXPECT_EQ(rows[r - 1].cod, long(2000 + r - 310)) << r;
    }
    for (uint32_t r = 1; r <= 300; ++r) {
        if (r != 7 && r != 8) {
            EXPECT_EQ(rows[r - 1].nome, padded(name(r))) << r;
        }
    }
    EXPECT_EQ(tagsNotMatchingRows(e, path), std::vector<std::string>{});
}

// Killed anywhere in its units (between a row and its keys, inside an index commit, between an
// append and its count), a process leaves its journal; the other program then appends. The next
// open undoes the dead unit around the other program's rows: they are all there, undeleted, and
// every tag holds exactly what the rows call for.
TEST_F(PeerWriters, KillsAnywhereInAUnitLoseNothingTheOtherProgramAppendsAfter)
{
    std::mt19937 rng(43);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int kill = 0; kill < 10 && std::chrono::steady_clock::now() < deadline; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Engine dying;
            if (!dying.open(path, "T", OpenMode::Shared))
                ::_exit(3);
            WorkArea &t = *dying.area("T");
            for (long next = 10000 + kill * 100000;; next += 20) {
                WorkUnit unit(dying);
                fill(dying, next, next + 19);
                for (uint32_t r = 1; r <= 5; ++r) {
                    t.goTo(r + uint32_t(next % 50));
                    if (!t.lock())
                        ::_exit(4);
                    t.setString("NOME", "K" + std::to_string(next));
                    t.commit();
                }
                unit.commit();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 300));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const long cod = 5000 + kill * 10;
        dbftest::Worker peer({"peer", path, "0", "PEER", "0", "0", std::to_string(cod), "3"});
        ASSERT_EQ(peer.readLine(), "ready");
        peer.send("go");
        ASSERT_EQ(peer.wait(), 0);

        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        e.close("T");
        const std::vector<Row> rows = rowsOf(path);
        for (long c = cod + 1; c <= cod + 3; ++c)
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Row &r) { return r.cod == c && !r.deleted; }),
                      1)
                << "the other program's row " << c;
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row &r) { return r.cod == 0 && !r.deleted; }), 0)
            << "a blank row of the dead unit is cut off or deleted";
        EXPECT_EQ(tagsNotMatchingRows(e, path), std::vector<std::string>{});
    }
}
