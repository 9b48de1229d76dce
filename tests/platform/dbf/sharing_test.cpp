// Several processes on one shared table: appends and replaces lose nothing and keep every tag
// right; a record lock or an exclusive open held by one process is refused to another.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/temp_dir.h"
#include "tests/platform/dbf/worker_process.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace dbf;
using dbftest::Worker;

namespace {

// The table has three fields: a 4-character ID, an 8-digit numeric SEQ and an 8-byte DAT date.
const std::vector<FieldSpec> kFields = {
    {"ID", FieldType::Character, 4}, {"SEQ", FieldType::Numeric, 8}, {"DAT", FieldType::Date, 8}};
// The last flag on BYDAT marks it as the one tag that the ordering check below walks as
// non-increasing.
const std::vector<TagSpec> kTags = {
    {"BYID", "ID", "", false}, {"BYIDSEQ", "ID+STR(SEQ,8)", "", false}, {"BYDAT", "DAT", "", true}};

// Uses EXPECT rather than ASSERT because the function returns a value. The engine goes out of
// scope before any worker opens the path.
std::string makeTable(const dbftest::TempDir &dir)
{
    Engine e;
    std::string path = dir.file("SHARED.DBF");
    EXPECT_TRUE(e.create(path, kFields, kTags));
    return path;
}

} // namespace

TEST(Sharing, ConcurrentAppendsAndReplacesLoseNothing)
{
    dbftest::TempDir dir;
    std::string path = makeTable(dir);
    const int kPerWorker = 60;
    {
        std::vector<std::unique_ptr<Worker>> ws;
        // Three workers each append 60 rows under their own ID, running at the same time.
        for (const char *id : {"W1", "W2", "W3"})
            ws.push_back(
                std::make_unique<Worker>(std::vector<std::string>{"append", path, id, std::to_string(kPerWorker)}));
        // All appends finish before the replace phase starts, so the replacers find every W1 and
        // W2 row in place.
        for (auto &w : ws)
            EXPECT_EQ(w->wait(), 0);
    }
    {
        // two replacing W1 and W2 rows while a third appends
        std::vector<std::unique_ptr<Worker>> ws;
        ws.push_back(std::make_unique<Worker>(std::vector<std::string>{"replace", path, "W1", "2"}));
        ws.push_back(std::make_unique<Worker>(std::vector<std::string>{"replace", path, "W2", "1"}));
        // The test expects "2" to leave W1's SEQ values raised by 2000 and "1" to leave W2's
        // raised by 1000, while W4's appends land at the same time.
        ws.push_back(
            std::make_unique<Worker>(std::vector<std::string>{"append", path, "W4", std::to_string(kPerWorker)}));
        for (auto &w : ws)
            EXPECT_EQ(w->wait(), 0);
    }
    Engine e;
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.current();
    // 4 × 60 = 240 rows, because replacing adds no rows.
    ASSERT_EQ(t.recCount(), 4u * kPerWorker);
    std::map<std::string, std::set<double>> seqs;
    for (t.goTop(); !t.eof(); t.skip())
        seqs[t.getString("ID")].insert(t.getNumber("SEQ"));
    // IDs come back padded to the field width of 4, so the keys here are padded too.
    const std::map<std::string, double> offset = {{"W1  ", 2000}, {"W2  ", 1000}, {"W3  ", 0}, {"W4  ", 0}};
    ASSERT_EQ(seqs.size(), 4u);
    // Each ID must hold exactly 1..60 plus its offset, for example W1 gives 2001..2060. A lost or
    // doubled write shows up as a missing or stray value.
    for (auto &[id, set] : seqs) {
        std::set<double> want;
        for (int i = 1; i <= kPerWorker; ++i)
            want.insert(i + offset.at(id));
        EXPECT_EQ(set, want) << id;
    }
    // Every tag must list all 240 rows, in key order.
    for (int tag = 1; tag <= 3; ++tag) {
        t.setOrder(tag);
        EXPECT_EQ(t.keyCount(), 4u * kPerWorker) << tag;
        std::string last;
        for (t.goTop(); !t.eof(); t.skip()) {
            char seq[16];
            // Formats SEQ right-aligned in 8 characters, as STR(SEQ,8) does, so the tag 2 key
            // reads like "W1  " + "    2001".
            std::snprintf(seq, sizeof seq, "%8d", static_cast<int>(t.getNumber("SEQ")));
            std::string k = tag == 1 ? t.getString("ID") : tag == 2 ? t.getString("ID") + seq : t.getDate("DAT");
            if (!last.empty()) {
                // BYDAT is descending, so its keys must never rise. The other tags' keys must
                // never fall.
                EXPECT_TRUE(tag == 3 ? k <= last : k >= last) << tag << ": " << last << " then " << k;
            }
            last = k;
        }
    }
}

// A station opening the table while others append reads the header between their writes:
// the count it reads is always backed by rows, so the open never calls the file damaged.
TEST(Sharing, OpeningWhileOthersAppendSeesASoundFile)
{
    // Each round starts with a fresh directory and table.
    for (int round = 0; round < 3; ++round) {
        dbftest::TempDir dir;
        std::string path = makeTable(dir);
        std::vector<std::unique_ptr<Worker>> appenders;
        for (const char *id : {"W1", "W2", "W3"})
            appenders.push_back(std::make_unique<Worker>(std::vector<std::string>{"append", path, id, "200"}));
        uint32_t last = 0;
        for (int i = 0; i < 300; ++i) {
            Engine e;
            // A damaged-file report may come as a throw, so the open is wrapped to catch that too.
            ASSERT_NO_THROW(ASSERT_TRUE(e.open(path, "T", OpenMode::Shared))) << "open " << i;
            const uint32_t count = e.current()->recCount();
            // The record count seen never shrinks from one open to the next.
            EXPECT_GE(count, last);
            last = count;
        }
        for (auto &w : appenders)
            EXPECT_EQ(w->wait(), 0);
    }
}

TEST(Sharing, RecordLockAndExclusiveOpenAreRefused)
{
    dbftest::TempDir dir;
    std::string path = makeTable(dir);
    Engine e;
    // Kept short so that refused locks and opens fail quickly instead of waiting.
    e.setLockTimeout(100);
    std::vector<std::string> refused;
    // Records each refused file. The closing block expects exactly two entries.
    e.setNetworkErrorHook([&](const std::string &file) { refused.push_back(file); });
    ASSERT_TRUE(e.open(path, "T", OpenMode::Shared));
    WorkArea &t = *e.current();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.append());
        t.setString("ID", "R" + std::to_string(i));
    }
    // Lets the three appended rows go so the worker can lock row 2.
    t.unlock();
    {
        Worker w({"holdlock", path, "2"});
        // The worker answers "ready" only once it holds row 2.
        ASSERT_EQ(w.readLine(), "ready");
        t.goTo(2);
        EXPECT_FALSE(t.lock());
        EXPECT_THROW(t.setString("ID", "X"), Error); // no write without the lock
        // Row 3 is still free, so locks are per record.
        t.goTo(3);
        EXPECT_TRUE(t.lock());
        t.unlock();
        EXPECT_EQ(w.wait(), 0);
    }
    t.goTo(2);
    // The worker has exited, so its lock on row 2 is gone.
    EXPECT_TRUE(t.lock());
    t.unlock();
    {
        // rows appended by another process while we have the table open are seen at once
        t.setOrder(1);
        // Under BYID the bottom row is R2, the last of R0, R1, R2.
        t.goBottom();
        EXPECT_EQ(t.getString("ID"), "R2  ");
        Worker w({"append", path, "ZZ", "5"});
        EXPECT_EQ(w.wait(), 0);
        // Three rows plus the five ZZ rows make 8, seen without reopening.
        EXPECT_EQ(t.recCount(), 8u);
        t.goBottom();
        EXPECT_EQ(t.getString("ID"), "ZZ  ");
        EXPECT_EQ(t.recNo(), 8u);
        EXPECT_TRUE(t.seek("ZZ"));
        // The seek lands on the first ZZ row, record 4, even though goBottom reached record 8.
        EXPECT_EQ(t.recNo(), 4u);
        EXPECT_EQ(t.keyCount(), 8u);
        t.setOrder(0);
    }
    {
        // our shared open keeps another process from opening exclusive
        Worker w({"holdexcl", path});
        // Exit code 2 is what the test takes as the worker's exclusive open being refused.
        EXPECT_EQ(w.wait(), 2);
    }
    // Closing lets the worker's exclusive open succeed.
    e.close("T");
    {
        Worker w({"holdexcl", path});
        ASSERT_EQ(w.readLine(), "ready");
        EXPECT_FALSE(e.open(path, "T", OpenMode::Shared));
        EXPECT_FALSE(e.open(path, "T", OpenMode::Exclusive));
        EXPECT_FALSE(e.isOpen("T"));
        // One refusal for each of the two failed opens.
        EXPECT_EQ(refused.size(), 2u);
        EXPECT_EQ(w.wait(), 0);
    }
    EXPECT_TRUE(e.open(path, "T", OpenMode::Exclusive));
}
