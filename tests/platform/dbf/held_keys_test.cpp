// On an exclusive open the tag entries of new rows wait in memory and go into the tags sorted, at
// the next look at the index, at commit and at close: every look sees every row appended before
// it, a fresh row's key changed before anything looked takes its old entry out, FOR and
// descending tags stay right, and the file holds it all after the close.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/tag_walk.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {{"COD", FieldType::Character, 6}, {"QTD", FieldType::Numeric, 8, 1}};
const std::vector<TagSpec> kTags = {
    {"BYCOD", "COD", "", false}, {"BYQTD", "QTD", "", true}, {"POSCOD", "COD", "QTD > 0", false}};

struct Row {
    std::string cod;
    double qtd;
};

std::string code(int i)
{
    std::string c = std::to_string((i * 7919) % 1000);
    return std::string(6 - c.size(), '0') + c;
}

void put(WorkArea &t, const Row &r)
{
    t.setString("COD", r.cod);
    t.setNumber("QTD", r.qtd);
}

// Each tag, walked top to bottom, lists the model's rows in its order (equal keys by record number).
void expectTags(WorkArea &t, const std::map<uint32_t, Row> &rows)
{
    for (int tag = 1; tag <= 3; ++tag) {
        std::vector<std::pair<std::pair<std::string, double>, uint32_t>> want;
        for (const auto &[recno, r] : rows) {
            if (tag == 3 && r.qtd <= 0)
                continue;
            want.push_back({{tag == 2 ? std::string() : r.cod, tag == 2 ? r.qtd : 0.0}, recno});
        }
        // descending: greatest first, equal keys newest first
        EXPECT_EQ(dbftest::walkTag(t, tag), dbftest::indexOrder(want, tag == 2)) << "tag " << tag;
    }
    t.setOrder(0);
}

} // namespace

TEST(HeldKeys, ExclusiveAppendsAreSeenAtEveryLookAndKeptAtClose)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("MOV.DBF");
    Engine e;
    ASSERT_TRUE(e.create(path, kFields, kTags));
    ASSERT_TRUE(e.open(path, "MOV", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    std::map<uint32_t, Row> rows;
    auto append = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            ASSERT_TRUE(t.append());
            Row r{code(i), double((i * 31) % 41) - 20};
            put(t, r);
            rows[t.recNo()] = r;
        }
    };

    append(1, 400);
    t.setOrder(1); // the first look: a seek finds a row appended just before
    ASSERT_TRUE(t.seek(code(400)));
    EXPECT_EQ(t.getString("COD"), code(400));
    t.setOrder(0);

    // a fresh row changed before any look: its held entry is the one taken out
    append(401, 450);
    t.goTo(420);
    Row changed{"ZZZZZZ", 5};
    put(t, changed);
    rows[420] = changed;
    t.goTo(430);
    t.deleteRecord(); // hidden from walks, still in the tags
    rows.erase(430);
    expectTags(t, rows);

    append(451, 2000); // no look before the close
    e.close("MOV");

    ASSERT_TRUE(e.open(path, "MOV", OpenMode::Shared));
    WorkArea &again = *e.current();
    EXPECT_EQ(again.recCount(), 2000u);
    expectTags(again, rows);
    again.setOrder(1);
    EXPECT_EQ(again.keyCount(), 1999u);
}

TEST(HeldKeys, CommitPutsTheHeldEntriesInTheFileForOtherOpens)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("MOV.DBF");
    Engine e;
    ASSERT_TRUE(e.create(path, kFields, kTags));
    ASSERT_TRUE(e.open(path, "MOV", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    std::map<uint32_t, Row> rows;
    for (int i = 1; i <= 300; ++i) {
        ASSERT_TRUE(t.append());
        Row r{code(i), double(i % 7)};
        put(t, r);
        rows[t.recNo()] = r;
    }
    t.commit();
    // the index file as another program would find it after the commit (the open still held)
    std::filesystem::copy_file(path, dir.file("COPY.DBF"));
    std::filesystem::copy_file(dir.file("MOV.CDX"), dir.file("COPY.CDX"));
    Engine other;
    ASSERT_TRUE(other.open(dir.file("COPY.DBF"), "COPY", OpenMode::Shared));
    expectTags(*other.current(), rows);
}
