// A table filled past record 65,536, its tags kept row by row (the held keys of an exclusive open)
// or built once at the end of a fill: every leaf of every tag, read straight from the file, is as
// wide as the other xBase runtimes make it for its key length and record numbers.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/cdx/cdx_test_util.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {{"LETRA", FieldType::Character, 1},
                                        {"COD", FieldType::Character, 6},
                                        {"DOC", FieldType::Character, 10},
                                        {"NOME", FieldType::Character, 40},
                                        {"QTD", FieldType::Numeric, 10, 2}};
const std::vector<TagSpec> kTags = {{"BYLETRA", "LETRA", "", false}, {"BYCOD", "COD", "", false},
                                    {"BYDOC", "DOC", "", true},      {"BYNOME", "NOME", "", false},
                                    {"BYQTD", "QTD", "", false},     {"POSQTD", "DOC", "QTD > 0", false}};
constexpr int kRows = 70000;

void put(WorkArea &t, int i)
{
    t.setString("LETRA", std::string(1, char('A' + i % 26)));
    t.setString("COD", std::to_string(100000 + (i * 7919) % 900000));
    t.setString("DOC", "NF " + std::to_string(i));
    t.setString("NOME", "CLIENTE " + std::to_string(i % 5000));
    t.setNumber("QTD", double(i % 301) - 150);
}

TEST(LeafWidthFill, EveryLeafOfEveryTagHasTheRuleWidth)
{
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "built at the end of a fill" : "kept row by row");
        dbftest::TempDir dir;
        const std::string path = dir.file("LARGO.DBF");
        {
            Engine e;
            ASSERT_TRUE(e.create(path, kFields, kTags));
            ASSERT_TRUE(e.open(path, "LARGO", OpenMode::Exclusive));
            WorkArea &t = *e.current();
            if (bulk)
                t.beginFill();
            for (int i = 1; i <= kRows; ++i) {
                ASSERT_TRUE(t.append());
                put(t, i);
                if (i % 5000 == 0)
                    t.commit();
            }
            if (bulk)
                t.endFill();
            e.closeAll();
        }
        std::map<int, std::set<int>> widths;
        for (const cdxtest::LeafOnDisk &leaf : cdxtest::leavesOnDisk(dir.file("LARGO.CDX"))) {
            cdxtest::expectRuleWidth(leaf);
            widths[leaf.keyLen].insert(leaf.entryBytes);
        }
        // Below record 65,536 a 10-byte key's entry takes 3 bytes, beyond it 4.
        EXPECT_EQ(widths[10], (std::set<int>{3, 4}));
        EXPECT_EQ(widths[6], (std::set<int>{3})); // 18 bits: up to 262,143
        // 12 bits hold records up to 4,095; every leaf of names holds rows from all over the table.
        EXPECT_EQ(widths[40], (std::set<int>{4}));
    }
}

} // namespace
