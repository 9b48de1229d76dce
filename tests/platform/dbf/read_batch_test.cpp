// Report walks in read batches: the same rows as step by step, the index's read lock held between
// steps only for a batch, a writer elsewhere served at the batch's edge, and this engine's own
// writes never blocked by its batches.
#include "platform/dbf/engine.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/read_batch.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {{"ID", FieldType::Character, 6}, {"SEQ", FieldType::Numeric, 8}};
const std::vector<TagSpec> kTags = {{"BYID", "ID", "", false}, {"BYSEQ", "SEQ", "", true}};

std::string makeTable(const dbftest::TempDir &dir, int rows)
{
    Engine e;
    std::string path = dir.file("BATCH.DBF");
    EXPECT_TRUE(e.create(path, kFields, kTags));
    EXPECT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    for (int i = 1; i <= rows; ++i) {
        EXPECT_TRUE(t.append());
        t.setString("ID", "R" + std::to_string(100000 + i));
        t.setNumber("SEQ", i);
    }
    e.closeAll();
    return path;
}

// Whether another open file holds the index's lock byte (the read lock of a batch).
bool indexReadLocked(const std::string &dbfPath)
{
    OsFile probe(indexPathFor(dbfPath), OsFile::Mode::ReadWrite);
    return probe.rangeLockedByOther(0x7FFFFFFEull, 1, OsFile::Lock::Exclusive);
}

std::vector<double> walk(WorkArea &t)
{
    std::vector<double> seqs;
    for (t.goTop(); !t.eof(); t.skip())
        seqs.push_back(t.getNumber("SEQ"));
    return seqs;
}

} // namespace

TEST(ReadBatch, WalksTheSameRowsAndHoldsTheReadLockOnlyWhileItLives)
{
    dbftest::TempDir dir;
    std::string path = makeTable(dir, 1000);
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.current();
    for (int order : {0, 1, 2}) {
        t.setOrder(order);
        std::vector<double> plain = walk(t);
        EXPECT_FALSE(indexReadLocked(path));
        ReadBatch batch(t);
        std::vector<double> batched = walk(t);
        EXPECT_EQ(batched, plain) << order;
        ASSERT_EQ(batched.size(), 1000u);
        t.goTop();
        EXPECT_TRUE(indexReadLocked(path)) << "held between steps";
        EXPECT_EQ(t.keyCount(), 1000u);
        if (order == 2) {
            EXPECT_TRUE(t.seek(500.0));
        }
    }
    EXPECT_FALSE(indexReadLocked(path)) << "released when the batch ends";
}

TEST(ReadBatch, AWriterElsewhereWaitsAtMostABatchAndIsSeenAtItsEdge)
{
    dbftest::TempDir dir;
    std::string path = makeTable(dir, 300);
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.current();
    t.setOrder(1);
    ReadBatch batch(t);
    t.goTop();
    EXPECT_EQ(t.recCount(), 300u);

    // another workstation appends 20 rows (each one taking the index's write lock) while this one
    // walks slowly; with a short lock timeout it would fail if a batch kept it waiting long
    std::atomic<bool> done{false};
    std::atomic<int> result{-1};
    std::thread writer([&] {
        try {
            Engine other;
            other.setLockTimeout(500);
            if (!other.open(path, "T", OpenMode::Shared)) {
                result = 2;
                done = true;
                return;
            }
            WorkArea &w = *other.current();
            for (int i = 1; i <= 20; ++i) {
                if (!w.append()) {
                    result = 2;
                    break;
                }
                w.setString("ID", "Z" + std::to_string(i));
                w.setNumber("SEQ", 1000 + i);
                w.commit();
                w.unlock();
            }
            if (result < 0)
                result = 0;
        } catch (const Error &err) {
            ADD_FAILURE() << err.what();
            result = 3;
        }
        done = true;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        t.skip();
        if (t.eof())
            t.goTop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    EXPECT_EQ(result, 0);
    // the new rows show at the next batch's edge
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(t.recCount(), 320u);
    t.goBottom();
    EXPECT_EQ(t.getString("ID"), "Z9    ");
    EXPECT_EQ(t.keyCount(), 320u);
}

TEST(ReadBatch, OwnWritesInAnyWorkAreaGoThrough)
{
    dbftest::TempDir dir;
    std::string path = makeTable(dir, 50);
    Engine e;
    e.setLockTimeout(200);
    ASSERT_TRUE(e.open(path, "A", OpenMode::Shared));
    ASSERT_TRUE(e.open(path, "B", OpenMode::Shared));
    WorkArea &a = *e.area("A");
    WorkArea &b = *e.area("B");
    a.setOrder(1);
    ReadBatch batch(a);
    int seen = 0;
    for (a.goTop(); !a.eof(); a.skip()) {
        if (++seen % 10 != 0)
            continue;
        // the same table through another work area, and through the walking one itself
        ASSERT_TRUE(b.append());
        b.setString("ID", "B" + std::to_string(seen));
        b.commit();
        b.unlock();
        uint32_t here = a.recNo();
        ASSERT_TRUE(a.lock());
        a.setNumber("SEQ", a.getNumber("SEQ") + 1000);
        a.unlock();
        a.goTo(here);
    }
    EXPECT_EQ(a.recCount(), 55u);
    a.setOrder(2);
    a.goTop();
    EXPECT_EQ(a.getNumber("SEQ"), 1050);
}

TEST(ReadBatch, CostsNothingOnAnExclusiveOpen)
{
    dbftest::TempDir dir;
    std::string path = makeTable(dir, 100);
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    t.setOrder(2);
    ReadBatch batch(t);
    EXPECT_EQ(walk(t).size(), 100u);
    ASSERT_TRUE(t.append());
    t.setString("ID", "NEW");
    t.setNumber("SEQ", 500);
    t.goTop();
    EXPECT_EQ(t.getNumber("SEQ"), 500);
}
