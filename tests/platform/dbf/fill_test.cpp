// A scratch table filled without its tags: endFill (or close) builds every tag once over all the
// rows, the rows are as written, tag orders are refused meanwhile, and a fill cut short by a crash
// leaves an index the next open rebuilds. Zap leaves a table and an index as small as new ones.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/tag_walk.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {
    {"GRUPO", FieldType::Character, 4}, {"DATA", FieldType::Date, 8}, {"QTD", FieldType::Numeric, 10, 2}};
const std::vector<TagSpec> kTags = {
    {"GRUDAT", "GRUPO+DTOS(DATA)", "", false},
    {"QTDDES", "QTD", "", true},
    {"POSIT", "GRUPO", "QTD > 0", false},
};

std::string group(int i) { return "G" + std::to_string(i * 37 % 11); }
std::string date(int i) { return "2025" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "15"; }
double qty(int i) { return (i * 13 % 50) - 10; }

void appendRows(WorkArea &t, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        ASSERT_TRUE(t.append());
        t.setString("GRUPO", group(i));
        t.setDate("DATA", date(i));
        t.setNumber("QTD", qty(i));
    }
}

// Each tag walks its rows in its order, as a key-by-key index would hold them.
void expectTagsRight(WorkArea &t, int rows)
{
    for (int tag = 1; tag <= 3; ++tag) {
        std::vector<std::pair<std::string, uint32_t>> want;
        for (int i = 1; i <= rows; ++i) {
            char q[32];
            std::snprintf(q, sizeof q, "%012.2f", qty(i) + 1000); // sorts as the number
            if (tag == 1)
                want.emplace_back(group(i) + std::string(4 - group(i).size(), ' ') + date(i), i);
            if (tag == 2)
                want.emplace_back(q, i);
            if (tag == 3 && qty(i) > 0)
                want.emplace_back(group(i), i);
        }
        const std::vector<uint32_t> wantRows = dbftest::indexOrder(want, tag == 2);
        EXPECT_EQ(dbftest::walkTag(t, tag), wantRows) << "tag " << tag;
        EXPECT_EQ(t.keyCount(), wantRows.size()) << "tag " << tag;
    }
    t.setOrder(0);
}

class Fill : public ::testing::Test {
  protected:
    void SetUp() override
    {
        path = dir.file("TRE00.DBF");
        ASSERT_TRUE(e.create(path, kFields, kTags));
    }
    dbftest::TempDir dir;
    Engine e;
    std::string path;
};

} // namespace

TEST_F(Fill, EndFillBuildsTheTagsOverEveryRow)
{
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    appendRows(t, 1, 100); // rows kept in the tags as usual before the fill
    t.beginFill();
    EXPECT_TRUE(t.filling());
    appendRows(t, 101, 3000);
    t.goTo(50);
    t.setNumber("QTD", qty(50)); // a row changed during the fill (same value: the model holds)
    t.setOrder(2);
    EXPECT_THROW(t.goTop(), Error) << "no tag order while its tag is behind";
    t.setOrder(0);
    t.endFill();
    EXPECT_FALSE(t.filling());
    EXPECT_EQ(t.recCount(), 3000u);
    expectTagsRight(t, 3000);
    appendRows(t, 3001, 3100); // and kept key by key again afterwards
    expectTagsRight(t, 3100);
}

TEST_F(Fill, CloseEndsTheFillAndACrashLeavesAnIndexRebuiltAtOpen)
{
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Exclusive));
    e.current()->beginFill();
    appendRows(*e.current(), 1, 500);
    e.close("TRE");
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Exclusive));
    expectTagsRight(*e.current(), 500);
    e.close("TRE");

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine other;
        if (!other.open(path, "TRE", OpenMode::Exclusive))
            ::_exit(3);
        WorkArea &t = *other.current();
        t.beginFill();
        appendRows(t, 501, 1500);
        t.commit(); // the rows reach the file, the tags do not
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<Notice> notices;
    e.setNoticeHook([&](const Notice &n) { notices.push_back(n); });
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Shared));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Notice::Kind::IndexRebuilt);
    expectTagsRight(*e.current(), 1500);
}

// In a tag's order, each committed block goes to the file sorted by that tag's key, rows of equal
// keys in the order they came: a walk on the tag meets the rows exactly as it would have had they
// been written as they came.
TEST_F(Fill, AFillInATagsOrderWritesEachBlockInThatOrder)
{
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    const int blocks[] = {1, 150, 151, 400, 401, 402, 403, 700}; // first and last row of each
    t.beginFill(1);
    for (size_t b = 0; b < std::size(blocks); b += 2) {
        appendRows(t, blocks[b], blocks[b + 1]);
        t.commit();
        // the current row is the one that now stands at its number
        const uint32_t at = t.recNo();
        const std::string current = t.getString("GRUPO") + t.getDate("DATA") + t.getString("QTD");
        t.goTo(at);
        EXPECT_EQ(t.getString("GRUPO") + t.getDate("DATA") + t.getString("QTD"), current);
    }
    t.endFill();
    auto keyOf = [](int i) { return group(i) + std::string(4 - group(i).size(), ' ') + date(i); };
    auto rowText = [&t] { return t.getString("GRUPO") + t.getDate("DATA") + t.getString("QTD"); };
    auto textOf = [](int i) {
        // the quantity as the table stores it, with a point in any locale
        char q[16];
        const auto end = std::to_chars(q, q + sizeof q, qty(i), std::chars_format::fixed, 2).ptr;
        const std::string number(q, end);
        return group(i) + std::string(4 - group(i).size(), ' ') + date(i) + std::string(10 - number.size(), ' ') +
               number;
    };
    std::vector<std::string> file, walk, wantFile, wantWalk;
    std::vector<int> all;
    for (size_t b = 0; b < std::size(blocks); b += 2) {
        std::vector<int> block;
        for (int i = blocks[b]; i <= blocks[b + 1]; ++i)
            block.push_back(i);
        std::stable_sort(block.begin(), block.end(), [&](int x, int y) { return keyOf(x) < keyOf(y); });
        for (int i : block)
            wantFile.push_back(textOf(i));
        all.insert(all.end(), block.begin(), block.end());
    }
    std::stable_sort(all.begin(), all.end(), [&](int x, int y) { return keyOf(x) < keyOf(y); });
    for (int i : all)
        wantWalk.push_back(textOf(i));
    for (t.goTop(); !t.eof(); t.skip())
        file.push_back(rowText());
    EXPECT_EQ(file, wantFile);
    t.setOrder(1);
    for (t.goTop(); !t.eof(); t.skip())
        walk.push_back(rowText());
    EXPECT_EQ(walk, wantWalk);
    EXPECT_EQ(t.keyCount(), 700u);
    t.setOrder(3);
    EXPECT_EQ(t.keyCount(), size_t(std::count_if(all.begin(), all.end(), [](int i) { return qty(i) > 0; })));
}

TEST_F(Fill, FillNeedsAnExclusiveOpen)
{
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Shared));
    EXPECT_THROW(e.current()->beginFill(), Error);
}

TEST_F(Fill, ZapCutsTheTableAndItsIndex)
{
    const std::string cdx = dir.file("TRE00.CDX");
    const auto newTable = std::filesystem::file_size(path);
    const auto newIndex = std::filesystem::file_size(cdx);
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    appendRows(t, 1, 20000); // key by key: a grown index with pages to spare
    t.commit();
    ASSERT_GT(std::filesystem::file_size(cdx), 20 * newIndex);
    t.zap();
    EXPECT_EQ(std::filesystem::file_size(path), newTable);
    EXPECT_EQ(std::filesystem::file_size(cdx), newIndex);
    EXPECT_EQ(t.recCount(), 0u);
    appendRows(t, 1, 200);
    expectTagsRight(t, 200);
    e.close("TRE");
    ASSERT_TRUE(e.open(path, "TRE", OpenMode::Shared));
    expectTagsRight(*e.current(), 200);
}

// Tags whose keys together pass the memory the build may hold; keys that begin alike for most of
// their length, keys that tie and a descending tag keep the order a key-by-key index holds. A fill
// that commits as it goes has its keys made beside it, from the rows written; a row written over
// afterwards, or a zap halfway, leaves the build to endFill, with the same tags.
TEST(FillWideTags, TagsBeyondTheKeyBudgetListEveryRowInOrder)
{
    enum class Way { NoCommits, Commits, CommitsAndARowChanged, CommitsAndAZap };
    for (Way way : {Way::NoCommits, Way::Commits, Way::CommitsAndARowChanged, Way::CommitsAndAZap}) {
        SCOPED_TRACE(int(way));
        dbftest::TempDir dir;
        Engine e;
        const std::string path = dir.file("WIDE.DBF");
        const std::vector<FieldSpec> fields = {{"A", FieldType::Character, 200},
                                               {"B", FieldType::Character, 200},
                                               {"C", FieldType::Character, 200},
                                               {"D", FieldType::Character, 200}};
        const std::vector<TagSpec> tags = {
            {"TA", "A", "", false}, {"TB", "B", "", false}, {"TC", "C", "", true}, {"TD", "D", "", false}};
        ASSERT_TRUE(e.create(path, fields, tags));
        ASSERT_TRUE(e.open(path, "W", OpenMode::Exclusive));
        WorkArea &t = *e.current();
        constexpr int kRows = 60000; // four keys of 200 bytes: more than the build holds at once
        constexpr int kChanged = 5;
        auto value = [way](int tag, int i) {
            const std::string alike(150, 'x');
            if (way == Way::CommitsAndARowChanged && tag == 3 && i == kChanged)
                return std::string("00"); // first, where "zz" was last
            switch (tag) {
            case 0: return alike + std::to_string(i % 997) + std::string(20, ' ') + char('a' + i % 7);
            case 1: return std::string("Grupo"); // every key ties: record order
            case 2: return std::to_string(i % 13) + alike + std::to_string(i % 101);
            default: return std::to_string(kRows - i);
            }
        };
        auto fill = [&](int rows) {
            for (int i = 1; i <= rows; ++i) {
                ASSERT_TRUE(t.append());
                for (int tag = 0; tag < 4; ++tag)
                    t.setString(fields[size_t(tag)].name, way == Way::CommitsAndARowChanged && i == kChanged && tag == 3
                                                              ? std::string("zz") // changed below
                                                              : value(tag, i));
                if (way != Way::NoCommits && i % 1000 == 0)
                    t.commit();
            }
        };
        t.beginFill();
        if (way == Way::CommitsAndAZap) {
            fill(kRows / 2);
            t.zap();
        }
        fill(kRows);
        if (way == Way::CommitsAndARowChanged) {
            t.goTo(kChanged);
            t.setString("D", value(3, kChanged));
        }
        t.endFill();
        ASSERT_EQ(t.recCount(), uint32_t(kRows));
        for (int tag = 0; tag < 4; ++tag) {
            std::vector<std::pair<std::string, uint32_t>> want;
            for (int i = 1; i <= kRows; ++i) {
                std::string key = value(tag, i);
                key.resize(200, ' ');
                want.emplace_back(key, uint32_t(i));
            }
            EXPECT_EQ(dbftest::walkTag(t, tag + 1), dbftest::indexOrder(want, tags[size_t(tag)].descending))
                << "tag " << tag + 1;
        }
    }
}
