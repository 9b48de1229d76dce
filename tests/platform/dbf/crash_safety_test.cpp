// What a crash must not damage: units of work rolled back (by the unit itself, or by the next
// process when its writer died), an index left mid-write rebuilt at open, a reindex killed midway,
// and rows hidden beyond the header's count refused.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/tag_walk.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/unit_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace dbf;
using dbftest::fill;
using dbftest::kUnitFields;
using dbftest::kUnitTags;
using dbftest::name;

namespace {

std::vector<unsigned char> bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// fill as a unit of work of its own, committed.
void fillInUnit(Engine &e, long from, long to)
{
    WorkUnit unit(e);
    fill(e, from, to);
    unit.commit();
}

// Every tag walks exactly the rows its key and FOR call for, in its order.
void expectTagsMatchRows(Engine &e, const std::string &path)
{
    ASSERT_TRUE(e.open(path, "CHK", OpenMode::Shared));
    WorkArea &t = *e.area("CHK");
    std::vector<long> cods;
    std::vector<std::string> names, ai;
    t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip()) {
        cods.push_back(long(t.getNumber("COD")));
        names.push_back(t.getString("NOME"));
        ai.push_back(t.getString("AI"));
    }
    for (int tag = 1; tag <= 3; ++tag) {
        std::vector<std::pair<std::string, uint32_t>> expected;
        for (size_t r = 0; r < cods.size(); ++r) {
            char k[16];
            std::snprintf(k, sizeof k, "%012ld", cods[r]);
            if (tag == 1)
                expected.emplace_back(k, uint32_t(r + 1));
            if (tag == 2 && ai[r] == "A")
                expected.emplace_back(names[r], uint32_t(r + 1));
            if (tag == 3)
                expected.emplace_back(names[r] + ai[r], uint32_t(r + 1));
        }
        const std::vector<uint32_t> want = dbftest::indexOrder(expected, tag == 3);
        EXPECT_EQ(dbftest::walkTag(t, tag, want.size() + 1), want) << "tag " << tag;
        EXPECT_EQ(t.keyCount(), want.size()) << "tag " << tag;
    }
    e.close("CHK");
}

bool anyJournal(const std::string &folder)
{
    for (auto &f : std::filesystem::directory_iterator(folder))
        if (f.path().extension() == ".JNL")
            return true;
    return false;
}

// A journal that still announces work: its header is whole (an emptied one, kept by its process
// for the next unit, starts with zeros).
bool anyJournalHoldingWork(const std::string &folder)
{
    for (auto &f : std::filesystem::directory_iterator(folder)) {
        if (f.path().extension() != ".JNL")
            continue;
        std::vector<unsigned char> b = bytesOf(f.path().string());
        if (b.size() >= 5 && std::string(b.begin(), b.begin() + 5) == "TVJNL")
            return true;
    }
    return false;
}

class CrashSafety : public ::testing::Test {
  protected:
    void SetUp() override
    {
        path = dir.file("T.DBF");
        ASSERT_TRUE(e.create(path, kUnitFields, kUnitTags));
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        fill(e, 1, 300);
        e.close("T");
        before = bytesOf(path);
        beforeIndex = bytesOf(dir.file("T.CDX"));
        e.setNoticeHook([this](const Notice &n) { notices.push_back(n); });
    }
    dbftest::TempDir dir;
    Engine e;
    std::string path;
    std::vector<unsigned char> before, beforeIndex;
    std::vector<Notice> notices;
};

} // namespace

// A unit given up puts back rows, counts and index pages of every table it touched, and the work
// areas read the tables as they are again.
TEST_F(CrashSafety, AbandonedUnitLeavesTablesAsBefore)
{
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    {
        WorkUnit unit(e);
        fill(e, 301, 900); // page splits in every tag
        t.goTo(5);
        ASSERT_TRUE(t.lock());
        t.setString("NOME", "CHANGED");
        t.deleteRecord();
        t.commit();
        t.unlock();
        EXPECT_TRUE(anyJournal(dir.path()));
    }
    EXPECT_FALSE(anyJournal(dir.path()));
    EXPECT_EQ(t.recCount(), 300u);
    t.goTo(5);
    EXPECT_FALSE(t.deleted());
    EXPECT_EQ(t.getString("NOME"), name(5) + std::string(12 - name(5).size(), ' '));
    e.close("T");
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(bytesOf(dir.file("T.CDX")), beforeIndex) << "pages, free list and change counter";
    expectTagsMatchRows(e, path);
}

// While a unit may still put its pages back, another station writes nothing over it (no append,
// no row the unit wrote, no index page) and waits for its index, as other xBase runtimes do; it
// still reads the unit's rows. Given up, the unit leaves the files as they were, and the other
// station, which read the unit's rows, reads the files as they are again.
TEST_F(CrashSafety, AUnitKeepsOtherWritersOutAndOthersReadItsFilesAsBeforeOnceGivenUp)
{
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.area("T");
    Engine other;
    other.setLockTimeout(100);
    ASSERT_TRUE(other.open(path, "T", OpenMode::Shared));
    WorkArea &o = *other.area("T");
    o.setOrder(1);
    ASSERT_TRUE(o.seek(42.0)); // pages cached before the unit
    {
        WorkUnit unit(e);
        fill(e, 301, 700);
        t.goTo(5);
        ASSERT_TRUE(t.lock());
        t.setString("NOME", "CHANGED");
        t.commit();
        t.unlock();

        EXPECT_FALSE(o.append()) << "the unit holds the append lock";
        o.goTo(5);
        EXPECT_FALSE(o.lock()) << "the unit holds the rows it wrote";
        EXPECT_THROW(o.seek(650.0), Error) << "the unit holds its index against readers";
        o.goTo(650);
        EXPECT_EQ(o.recNo(), 650u) << "readers see the unit's rows";
        EXPECT_EQ(o.recCount(), 700u);
        o.goTo(6);
        ASSERT_TRUE(o.lock());
        o.setString("NOME", "OTHER");
        EXPECT_THROW(o.commit(), Error) << "the unit holds its index against writers";
        ASSERT_TRUE(unit.abandon());
    }
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(bytesOf(dir.file("T.CDX")), beforeIndex);
    o.commit(); // the unit is over
    o.unlock();

    o.goTo(650);
    EXPECT_TRUE(o.eof()) << "a row cut off is read as the end, never through a stale mapping";
    EXPECT_EQ(o.recCount(), 300u);
    EXPECT_FALSE(o.seek(650.0));
    ASSERT_TRUE(o.seek(42.0));
    EXPECT_EQ(o.recNo(), 42u);
    EXPECT_EQ(o.keyCount(), 300u);
    ASSERT_TRUE(o.append()) << "let go with the unit";
    o.setNumber("COD", 301);
    o.setString("NOME", "DEPOIS");
    o.commit();
    o.unlock();
    other.close("T");
    e.close("T");
    expectTagsMatchRows(e, path);
}

// An inner unit given up after it wrote gives the whole unit up: the outer one cannot keep half
// of it. A table closed inside the unit stays held to its end and is put back with it.
TEST_F(CrashSafety, AnInnerUnitGivenUpAfterWritingGivesTheWholeUnitUp)
{
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    Engine other;
    other.setLockTimeout(100);
    ASSERT_TRUE(other.open(path, "O", OpenMode::Shared));
    {
        WorkUnit outer(e);
        fill(e, 301, 310);
        {
            WorkUnit inner(e);
            fill(e, 311, 320);
        } // given up
        e.close("T");
        EXPECT_FALSE(other.area("O")->append()) << "closed, but held to the unit's end";
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared)) << "the same table, found again";
        EXPECT_EQ(e.area("T")->recCount(), 320u);
        EXPECT_THROW(outer.commit(), Error);
    }
    EXPECT_EQ(e.area("T")->recCount(), 300u);
    e.close("T");
    other.close("O");
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(bytesOf(dir.file("T.CDX")), beforeIndex);
}

TEST_F(CrashSafety, CommittedUnitKeepsItsWorkAndEmptiesTheJournal)
{
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    fillInUnit(e, 301, 400);
    EXPECT_FALSE(anyJournalHoldingWork(dir.path()));
    EXPECT_EQ(e.area("T")->recCount(), 400u);
    e.close("T");
    expectTagsMatchRows(e, path);
    EXPECT_TRUE(notices.empty());
}

// The program's end closes the engine: the journal kept for the next unit goes, and a unit still
// open is put back first. An end that leaves the tables as they are (the error handler's) removes
// only a journal kept empty: a unit cut short keeps its own for the next process.
TEST_F(CrashSafety, TheEndOfTheProgramLeavesNoJournalButOneOfAUnitCutShort)
{
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    fillInUnit(e, 301, 310);
    ASSERT_TRUE(anyJournal(dir.path()));
    e.shutdown();
    EXPECT_FALSE(anyJournal(dir.path()));
    EXPECT_FALSE(e.isOpen("T"));

    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    e.beginUnit();
    fill(e, 311, 320);
    e.removeIdleJournal();
    EXPECT_TRUE(anyJournalHoldingWork(dir.path()));
    e.shutdown();
    EXPECT_FALSE(anyJournal(dir.path()));
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    EXPECT_EQ(e.area("T")->recCount(), 310u);
    e.close("T");
    expectTagsMatchRows(e, path);

    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    fillInUnit(e, 311, 312);
    e.removeIdleJournal();
    EXPECT_FALSE(anyJournal(dir.path()));
}

// A process that dies inside a unit leaves its journal; the next open rolls its work back and
// says so.
TEST_F(CrashSafety, DeadWritersWorkIsRolledBackByTheNextOpen)
{
    dbftest::dieInsideUnit(path, [](Engine &other) {
        fill(other, 301, 500);
        WorkArea &t = *other.area("T");
        t.goTo(7);
        if (!t.lock())
            return false;
        t.setString("NOME", "HALF");
        t.commit();
        return true;
    });
    ASSERT_TRUE(anyJournal(dir.path()));

    expectTagsMatchRows(e, path);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Notice::Kind::WorkRolledBack);
    EXPECT_EQ(notices[0].tables.size(), 2u) << "the table and its index";
    EXPECT_FALSE(anyJournal(dir.path()));
    EXPECT_EQ(bytesOf(path), before);
}

// A writer that died between the first and the last write of an index session leaves its mark:
// the next open rebuilds the index from the rows instead of reading torn pages.
TEST_F(CrashSafety, IndexLeftMidWriteIsRebuiltAtOpen)
{
    {
        std::vector<unsigned char> cdx = beforeIndex;
        cdx[16] = 'W';
        for (size_t i = 1536 + 1024; i < 1536 + 1024 + 512; ++i)
            cdx[i] = 0xEE; // first tag's root torn
        std::ofstream out(dir.file("T.CDX"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(cdx.data()), std::streamsize(cdx.size()));
    }
    expectTagsMatchRows(e, path);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Notice::Kind::IndexRebuilt);
    EXPECT_EQ(bytesOf(dir.file("T.CDX"))[16], 0) << "the mark is cleared";
    notices.clear();
    expectTagsMatchRows(e, path);
    EXPECT_TRUE(notices.empty()) << "rebuilt once";
}

// A process's journal serves its units one after the other; dying in a later, smaller unit rolls
// back only that unit, never the committed one whose records still lie further on in the file.
TEST_F(CrashSafety, JournalUsedAgainRollsBackOnlyTheUnitInFlight)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine other;
        if (!other.open(path, "T", OpenMode::Shared))
            ::_exit(3);
        {
            WorkUnit big(other);
            fill(other, 301, 900);
            big.commit();
        }
        other.beginUnit();
        WorkArea &t = *other.area("T");
        t.goTo(7);
        if (!t.lock())
            ::_exit(4);
        t.setString("NOME", "HALF");
        t.commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(e.area("T")->recCount(), 900u) << "the committed unit stays";
    e.area("T")->goTo(7);
    EXPECT_EQ(e.area("T")->getString("NOME"), name(7) + std::string(12 - name(7).size(), ' '));
    e.close("T");
    EXPECT_FALSE(anyJournal(dir.path()));
    expectTagsMatchRows(e, path);
}

// The journal kept for the next unit lies in the folder of the unit that made it: once the
// working folder has changed, a unit over tables named from the new one journals beside them,
// where the next look at their folder finds it (a journal left elsewhere could never roll them
// back).
TEST_F(CrashSafety, AUnitJournalsBesideItsTablesAfterTheWorkingFolderChanged)
{
    const std::filesystem::path home = std::filesystem::current_path();
    dbftest::TempDir other;
    ASSERT_TRUE(e.create(other.file("T.DBF"), kUnitFields, kUnitTags));
    for (const std::string &folder : {dir.path(), other.path()}) {
        SCOPED_TRACE(folder);
        std::filesystem::current_path(folder);
        ASSERT_TRUE(e.open("T.DBF", "T", OpenMode::Shared));
        {
            WorkUnit unit(e);
            fill(e, 1000, 1000);
            EXPECT_TRUE(anyJournalHoldingWork(folder)) << "the unit's journal is not beside its table";
            unit.commit();
        }
        e.close("T");
    }
    std::filesystem::current_path(home);
}

// Reindexing killed at any moment leaves the old index or the new one, whole.
TEST_F(CrashSafety, ReindexKilledMidwayLeavesAWholeIndex)
{
    ASSERT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    fill(e, 301, 60000);
    e.close("T");
    std::mt19937 rng(11);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int kill = 0; kill < 12 && std::chrono::steady_clock::now() < deadline; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Engine other;
            for (;;)
                other.createIndex(path, kUnitTags);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 400));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        SCOPED_TRACE("kill " + std::to_string(kill));
        expectTagsMatchRows(e, path);
    }
}

// A table's creation stopped while writing its table or its index (here by a file-size limit, as
// a full disk would) leaves no file that cannot be read: no table, or a whole empty one whose
// index the next creation of missing files makes; no temporary file either.
TEST_F(CrashSafety, ACreationCutShortLeavesNoTableOrIndexThatCannotBeRead)
{
    struct Case {
        const char *cut;
        rlim_t limit;
        bool tableStays;
    };
    for (const Case c : {Case{"in the table's header", 64, false}, Case{"in the index", 700, true}}) {
        SCOPED_TRACE(c.cut);
        const std::string fresh = dir.file("U.DBF");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                Engine other;
                static_cast<void>(other.create(fresh, kUnitFields, kUnitTags));
            } catch (const Error &) {
                ::_exit(0);
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the creation went through";

        EXPECT_EQ(std::filesystem::exists(fresh), c.tableStays);
        EXPECT_FALSE(std::filesystem::exists(dir.file("U.CDX")));
        for (auto &f : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(f.path().extension(), ".tmp") << f.path();
        if (c.tableStays) {
            e.createIndex(fresh, kUnitTags);
            ASSERT_TRUE(e.open(fresh, "U", OpenMode::Shared));
            EXPECT_EQ(e.area("U")->recCount(), 0u);
            e.close("U");
        } else {
            ASSERT_TRUE(e.create(fresh, kUnitFields, kUnitTags));
        }
        std::filesystem::remove(fresh);
        std::filesystem::remove(dir.file("U.CDX"));
    }
}

// Rows beyond the header's count: one (an append cut between its row and its header) is taken
// over by the next append; more make the table damaged, naming it, and nothing is written.
TEST_F(CrashSafety, RowsHiddenBeyondTheCountAreReported)
{
    for (uint32_t hidden : {1u, 10u}) {
        SCOPED_TRACE(hidden);
        std::vector<unsigned char> b = before;
        uint32_t count = 300 - hidden;
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<unsigned char>(count >> (8 * i));
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
        if (hidden == 1) {
            ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
            EXPECT_EQ(e.area("T")->recCount(), 299u);
            e.close("T");
            continue;
        }
        try {
            static_cast<void>(e.open(path, "T", OpenMode::Shared));
            ADD_FAILURE() << "opened";
        } catch (const Error &err) {
            EXPECT_EQ(err.file(), path);
            EXPECT_NE(std::string(err.what()).find("300 registros"), std::string::npos) << err.what();
        }
        EXPECT_EQ(bytesOf(path), b);
    }
}

// A table held exclusive writes its appended rows in blocks, counted by the header afterwards: a
// kill anywhere leaves a table that opens, with whole committed batches and tags that match.
TEST_F(CrashSafety, ExclusiveAppendsKilledAnywhereLeaveATableThatOpens)
{
    {
        // the instant between a block of 10 rows and the header that counts them, as it is left
        std::vector<unsigned char> b = before;
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<unsigned char>(290u >> (8 * i));
        b[14] = 1;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
        std::vector<unsigned char> cdx = beforeIndex;
        cdx[16] = 'W';
        std::ofstream(dir.file("T.CDX"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(cdx.data()), std::streamsize(cdx.size()));
        ASSERT_TRUE(e.open(path, "T", OpenMode::Exclusive));
        EXPECT_EQ(e.area("T")->recCount(), 290u);
        e.close("T");
        std::vector<unsigned char> now = bytesOf(path);
        EXPECT_EQ(now.size(), before.size() - 10 * (1 + 8 + 12 + 1));
        EXPECT_EQ(now[14], 0);
        expectTagsMatchRows(e, path);
    }
    std::mt19937 rng(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int kill = 0; kill < 12 && std::chrono::steady_clock::now() < deadline; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Engine other;
            if (!other.open(path, "T", OpenMode::Exclusive))
                ::_exit(3);
            for (long next = long(other.area("T")->recCount()) + 1;; next += 50) {
                fill(other, next, next + 49);
                other.area("T")->commit();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 300));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
        EXPECT_EQ((e.area("T")->recCount() - 290) % 50, 0u) << "whole batches of 50 after the 290 rows";
        e.close("T");
        expectTagsMatchRows(e, path);
    }
}

// The temporary file of a reindex, a table's creation or a journal's making whose process died is
// removed when the folder is next looked at (an empty one too); one whose maker lives (its lock
// held), or made a moment ago, stays.
TEST_F(CrashSafety, StrayBuildsOfDeadProcessesAreRemovedAtOpen)
{
    const std::string dead = dir.file("T.CDX.99999.tmp"), live = dir.file("T.cdx.99998.tmp"),
                      young = dir.file("T.CDX.99997.tmp"), other = dir.file("T.CDX.tmp"),
                      deadTable = dir.file("U.DBF.99996.tmp"), deadJournal = dir.file("TVJ1DE07C4E.JNL.tmp"),
                      youngJournal = dir.file("TVJD288CA5B.JNL.tmp"), notJournal = dir.file("TVJ1DE07C4.JNL.tmp");
    for (const std::string &p : {dead, live, young, other, deadTable, notJournal})
        std::ofstream(p) << "partial";
    for (const std::string &p : {deadJournal, youngJournal})
        std::ofstream{p}; // what a full disk left: the file made, nothing written
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const std::string &p : {dead, live, other, deadTable, deadJournal, notJournal})
        std::filesystem::last_write_time(p, old);
    OsFile builder(live, OsFile::Mode::ReadWrite);
    ASSERT_TRUE(builder.lockRange(0x7FFFFFFFull, 1, OsFile::Lock::Exclusive, 0));
    Engine fresh;
    ASSERT_TRUE(fresh.open(path, "T", OpenMode::Shared));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(deadTable));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(other)) << "not a temporary of ours";
    EXPECT_FALSE(std::filesystem::exists(deadJournal));
    EXPECT_TRUE(std::filesystem::exists(youngJournal));
    EXPECT_TRUE(std::filesystem::exists(notJournal)) << "not a journal's name";
}
