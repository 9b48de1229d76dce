// A table whose keys do not fit the memory a tag build holds at once: the keys go through sorted
// runs in a temporary file, and every tag (FOR, descending, numeric) still lists its rows in
// index order.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/tag_walk.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace dbf;

namespace {

// Three tags of 240-byte keys: 40,000 rows hold far more keys than one build keeps in memory.
const std::vector<FieldSpec> kFields = {{"NOME", FieldType::Character, 240}, {"QTD", FieldType::Numeric, 8, 1}};
const std::vector<TagSpec> kTags = {{"BYNOME", "NOME", "", false},
                                    {"POSNOME", "NOME", "QTD > 0", false},
                                    {"DESNOME", "NOME", "", true},
                                    {"BYQTD", "QTD", "", false}};
constexpr int kRows = 40000;

// Shared beginnings, repeats and blanks after names of every length.
std::string name(int i)
{
    const int v = (i * 7919) % 9000;
    return "PRODUTO " + std::to_string(v % 13) + std::string(size_t(v % 17), 'X') + " " + std::to_string(v);
}
double qty(int i) { return double((i * 31) % 201) - 100; }

TEST(LargeBuild, TagsBeyondTheMemoryBudgetListEveryRowInOrder)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("BIG.DBF");
    Engine e;
    ASSERT_TRUE(e.create(path, kFields, kTags));
    ASSERT_TRUE(e.open(path, "BIG", OpenMode::Exclusive));
    WorkArea &t = *e.current();
    t.beginFill();
    for (int i = 1; i <= kRows; ++i) {
        ASSERT_TRUE(t.append());
        t.setString("NOME", name(i));
        t.setNumber("QTD", qty(i));
    }
    t.endFill();

    for (int tag = 1; tag <= 4; ++tag) {
        std::vector<std::pair<std::pair<std::string, double>, uint32_t>> want;
        for (int i = 1; i <= kRows; ++i) {
            if (tag == 2 && qty(i) <= 0)
                continue;
            std::string padded = name(i);
            padded.resize(240, ' ');
            want.push_back({{tag == 4 ? std::string() : padded, tag == 4 ? qty(i) : 0.0}, uint32_t(i)});
        }
        EXPECT_EQ(dbftest::walkTag(t, tag), dbftest::indexOrder(want, tag == 3)) << "tag " << tag;
    }
}

} // namespace
