// A full disk at every write of the engine (tests/support/write_sweep.h): a unit of work over two
// shared tables with their indexes, a reindex and a table's creation, each run with the N-th write
// failing for every N until it completes. A unit or a reindex refused leaves every file as it was;
// none leaves a temporary file; every error names the table being written, never its index, the
// journal or a temporary file, but a reindex's, which names the index when the index or its
// temporary file failed.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/workarea.h"
#include "tests/platform/dbf/tags_match_rows.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/support/write_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {
    {"COD", FieldType::Numeric, 8},
    {"NOME", FieldType::Character, 20},
    {"QUANT", FieldType::Numeric, 10, 2},
};
const std::vector<TagSpec> kTags = {
    {"COD", "COD", "", false},
    {"NOME", "NOME", "", false},
    {"QUANT", "QUANT", "", true},
};

// What the box says of an engine error (core::engineErrorCause, in the words the sweep looks for):
// the file that failed, a temporary one as what it stands for.
std::string boxOf(const Error &e)
{
    if (e.kind() != ErrorKind::DiskFull)
        return e.what();
    std::string name = std::filesystem::path(e.file()).filename().string();
    auto endsWith = [](const std::string &s, const char *end) {
        const size_t n = std::strlen(end);
        return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, end) == 0;
    };
    if (endsWith(name, ".tmp")) {
        const std::string stem = name.substr(0, name.size() - 4);
        const std::string base = stem.substr(0, stem.rfind('.'));
        if (endsWith(base, ".CDX"))
            name = "temporário do índice " + base;
        else if (endsWith(base, ".DBF"))
            name = "temporário da tabela " + base;
        else
            name = "de controle das alterações " + stem; // a journal being made
    }
    return "Não há espaço no disco para gravar o arquivo " + name;
}

// The sweep run with one write failing, then with the disk staying full after it; its figures
// printed under the label.
template <class Op> void sweepBothWays(const std::string &folder, const char *label, int leastRefused, Op op)
{
    for (const bool stayFull : {false, true}) {
        SCOPED_TRACE(stayFull ? "the disk stays full" : "one write fails");
        const sweep::Counts c = sweep::run(folder, stayFull, op);
        std::printf("[ sweep    ] %-18s %-16s N = 1..%d, %d refused, 0 aborts\n", label,
                    stayFull ? "disk stays full" : "one write fails", c.runs, c.refused);
        EXPECT_GT(c.refused, leastRefused);
        if (::testing::Test::HasFailure())
            return;
    }
}

// Movement 301 appended and committed, as a posting appends it; false when the append was refused.
bool appendMovement(WorkArea &mmc)
{
    if (!mmc.append())
        return false;
    mmc.setNumber("COD", 301);
    mmc.setString("NOME", "Entrada 301");
    mmc.setNumber("QUANT", 3);
    mmc.commit();
    return true;
}

// The table a failure must be told of: the failing table itself, the table of a failing index;
// for the journal, the table it was written for (empty: either table of the unit).
std::string tableToName(const std::string &failing)
{
    const std::string name = std::filesystem::path(failing).filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".DBF") == 0)
        return name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".CDX") == 0)
        return name.substr(0, name.size() - 4) + ".DBF";
    return {};
}

class FullDiskEngine : public ::testing::Test {
  protected:
    void SetUp() override
    {
        for (const char *name : {"PRO00.DBF", "MMC00.DBF"}) {
            ASSERT_TRUE(engine.create(dir.file(name), kFields, kTags));
            ASSERT_TRUE(engine.open(dir.file(name), name, OpenMode::Shared));
            WorkArea &t = *engine.area(name);
            for (int i = 1; i <= 300; ++i) {
                ASSERT_TRUE(t.append());
                t.setNumber("COD", i);
                t.setString("NOME", "Item " + std::to_string(i * 7919 % 1000));
                t.setNumber("QUANT", i % 17);
                t.unlock();
            }
            engine.close(name);
        }
    }
    dbftest::TempDir dir;
    Engine engine;
};

} // namespace

TEST_F(FullDiskEngine, AUnitOverTwoTablesAtEveryWrite)
{
    ASSERT_TRUE(engine.open(dir.file("PRO00.DBF"), "PRO", OpenMode::Shared));
    ASSERT_TRUE(engine.open(dir.file("MMC00.DBF"), "MMC", OpenMode::Shared));
    WorkArea &pro = *engine.area("PRO");
    WorkArea &mmc = *engine.area("MMC");
    pro.setOrder(1);
    mmc.setOrder(2);
    // A movement appended and its product changed, as a posting does.
    int productFlushes = 0; // failures of the product table's flush at the unit's end
    auto unit = [&]() -> std::optional<std::string> {
        WorkUnit work(engine);
        try {
            if (!appendMovement(mmc))
                return "append refused";
            if (!pro.seek(150.0) || !pro.lock())
                return "product not locked";
            pro.setNumber("QUANT", pro.getNumber("QUANT") + 3);
            pro.setString("NOME", "Alterado");
            pro.commit();
            work.commit();
        } catch (const Error &e) {
            static_cast<void>(work.abandon());
            pro.unlock();
            mmc.unlock();
            const std::string named = std::filesystem::path(e.table()).filename().string();
            if (tableToName(e.file()).empty())
                EXPECT_TRUE(named == "MMC00.DBF" || named == "PRO00.DBF") << e.what();
            else
                EXPECT_EQ(named, tableToName(e.file())) << e.what();
            if (tableToName(e.file()) == "PRO00.DBF" && std::string(e.what()).find("sync") != std::string::npos)
                ++productFlushes;
            return boxOf(e);
        }
        pro.unlock();
        mmc.unlock();
        return std::nullopt;
    };
    sweepBothWays(dir.path(), "engine unit", 5, unit);
    if (HasFailure())
        return;
    EXPECT_GT(productFlushes, 0) << "no flush of the product table failed at the unit's end";
    EXPECT_EQ(mmc.recCount(), 302u) << "the two runs that completed";
    ASSERT_TRUE(pro.seek(150.0));
    EXPECT_EQ(pro.getNumber("QUANT"), 150 % 17 + 6);
}

// Outside a unit an append is all or nothing as well: refused at any write (its row, the header,
// an index page), it leaves the table and its index byte for byte as they were.
TEST_F(FullDiskEngine, AnAppendOutsideAUnitAtEveryWrite)
{
    ASSERT_TRUE(engine.open(dir.file("MMC00.DBF"), "MMC", OpenMode::Shared));
    WorkArea &mmc = *engine.area("MMC");
    auto append = [&]() -> std::optional<std::string> {
        try {
            const bool appended = appendMovement(mmc);
            mmc.unlock();
            if (!appended)
                return "append refused";
        } catch (const Error &e) {
            mmc.unlock();
            return boxOf(e);
        }
        return std::nullopt;
    };
    sweepBothWays(dir.path(), "plain append", 2, append);
    if (HasFailure())
        return;
    EXPECT_EQ(mmc.recCount(), 302u) << "the two runs that completed";
    engine.close("MMC");
    EXPECT_EQ(dbftest::tagsNotMatchingRows(dir.file("MMC00.DBF"), dir.file("MMC00.CDX"), engine),
              std::vector<std::string>{});
}

TEST_F(FullDiskEngine, AReindexAtEveryWrite)
{
    int indexNamed = 0;
    auto reindex = [&]() -> std::optional<std::string> {
        try {
            engine.createIndex(dir.file("PRO00.DBF"), kTags);
        } catch (const Error &e) {
            // The index, or its temporary file "PRO00.CDX.<pid>.tmp", is told as the index.
            const bool index = std::filesystem::path(e.file()).filename().string().rfind("PRO00.CDX", 0) == 0;
            EXPECT_EQ(std::filesystem::path(e.table()).filename().string(), index ? "PRO00.CDX" : "PRO00.DBF")
                << e.what();
            indexNamed += index ? 1 : 0;
            return boxOf(e);
        }
        return std::nullopt;
    };
    sweepBothWays(dir.path(), "reindex", 2, reindex);
    EXPECT_GT(indexNamed, 2);
    if (HasFailure())
        return;
    ASSERT_TRUE(engine.open(dir.file("PRO00.DBF"), "PRO", OpenMode::Shared));
    EXPECT_EQ(engine.area("PRO")->keyCount(), 300u);
}

// A creation refused leaves no temporary file; what it placed is whole (the table, or the table
// and its index), and names the file that failed.
TEST_F(FullDiskEngine, ATableCreationAtEveryWrite)
{
    int runs = 0;
    for (uint64_t n = 1;; ++n) {
        const std::string path = dir.file("NOVA" + std::to_string(n) + ".DBF");
        std::optional<std::string> refusal;
        {
            sweep::Armed armed(n, false);
            try {
                ASSERT_TRUE(engine.create(path, kFields, kTags));
            } catch (const Error &e) {
                refusal = boxOf(e);
            }
        }
        ++runs;
        EXPECT_EQ(sweep::leftovers(dir.path()), std::vector<std::string>()) << "N = " << n;
        if (!refusal)
            break;
        EXPECT_TRUE(sweep::namesFailedFile(*refusal, dbf::testing::firstRefusedPath())) << *refusal;
        if (std::filesystem::exists(path)) {
            // the table came whole; its index, when it is there, too
            EXPECT_TRUE(engine.open(path, "N", OpenMode::Shared)) << "N = " << n;
            engine.close("N");
        }
        ASSERT_LT(n, 200u);
    }
    std::printf("[ sweep    ] table creation     one write fails  N = 1..%d, 0 aborts\n", runs);
    EXPECT_GT(runs, 3);
}

// Outside a unit, a row change whose write failed is given up: the caller was told, the row reads
// as the file holds it, and closing the table afterwards (as a scope's end does, from a
// destructor) writes nothing and cannot fail. The next change goes through.
TEST_F(FullDiskEngine, ARowWriteThatFailedIsNotTriedAgainAtClose)
{
    ASSERT_TRUE(engine.open(dir.file("PRO00.DBF"), "PRO", OpenMode::Shared));
    WorkArea &pro = *engine.area("PRO");
    pro.setOrder(1);
    ASSERT_TRUE(pro.seek(7.0));
    ASSERT_TRUE(pro.lock());
    const std::map<std::string, std::string> before = sweep::folderBytes(dir.path());
    struct ClosesAtItsEnd {
        Engine &engine;
        ~ClosesAtItsEnd() { engine.close("PRO"); }
    };
    try {
        sweep::Armed full(1, true); // the disk stays full through the close
        ClosesAtItsEnd scope{engine};
        pro.setString("NOME", "Alterado");
        pro.commit();
        ADD_FAILURE() << "the write did not fail";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::DiskFull);
        EXPECT_EQ(e.table(), dir.file("PRO00.DBF")) << e.file();
    }
    EXPECT_FALSE(engine.isOpen("PRO"));
    EXPECT_TRUE(sweep::folderBytes(dir.path()) == before);
    ASSERT_TRUE(engine.open(dir.file("PRO00.DBF"), "PRO", OpenMode::Shared));
    WorkArea &again = *engine.area("PRO");
    again.setOrder(1);
    ASSERT_TRUE(again.seek(7.0));
    EXPECT_EQ(again.getString("NOME").substr(0, 8), "Item 433");
    ASSERT_TRUE(again.lock());
    again.setString("NOME", "Alterado");
    again.commit();
    again.unlock();
    again.setOrder(2);
    EXPECT_TRUE(again.seek("Alterado"));
}
