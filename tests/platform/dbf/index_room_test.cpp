// The room an index takes is never more than indexBytesBound counts, over real builds: few rows
// and many, short keys and the widest, numbers and dates, keys that compress and keys that do
// not, leaves that widen for their record numbers, and a build beyond what it holds in memory.
// Where the keys do not compress (the worst case) the bound stays close to what is written.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "platform/dbf/index_room.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace dbf;

namespace {

enum class Keys {
    Alike,   // names that share beginnings and end in blanks, many repeated
    Distinct // letters drawn at random over the whole width: nothing shared, nothing padded
};

struct Case {
    const char *name;
    std::vector<FieldSpec> fields;
    std::vector<TagSpec> tags;
    int rows;
    Keys keys;
    double mostOver; // the bound over the bytes written, at most (0: not held to it)
};

// A field's bytes for row i.
std::string text(const FieldSpec &f, int i, Keys keys)
{
    if (keys == Keys::Alike) {
        const std::string s = "PRODUTO " + std::to_string(i % 97) + " " + std::to_string(i % 7);
        return s.substr(0, size_t(f.width));
    }
    std::string s(size_t(f.width), ' ');
    uint64_t x = uint64_t(i) * 0x9E3779B97F4A7C15ull + uint64_t(f.width);
    for (char &c : s) {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 32;
        c = char('A' + x % 26);
    }
    return s;
}

void fill(WorkArea &t, const std::vector<FieldSpec> &fields, int rows, Keys keys)
{
    for (int i = 1; i <= rows; ++i) {
        ASSERT_TRUE(t.append());
        for (const FieldSpec &f : fields) {
            if (f.type == FieldType::Character)
                t.setString(f.name, text(f, i, keys));
            else if (f.type == FieldType::Date)
                t.setDate(f.name, "2024" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) +
                                      std::to_string(10 + i % 18));
            else
                t.setNumber(f.name, double((i * 7919) % 100003) - 50000);
        }
    }
}

TEST(IndexRoom, NoBuildWritesPastTheBound)
{
    using F = FieldType;
    const std::vector<FieldSpec> shortKeys = {{"COD", F::Character, 6}, {"DESC", F::Character, 50}};
    const std::vector<TagSpec> shortTags = {
        {"COD", "COD", "", false}, {"DESC", "DESC", "", false}, {"DESCD", "DESC", "", true}};
    const std::vector<FieldSpec> numbers = {{"QTD", F::Numeric, 12, 2}, {"DATA", F::Date, 8}};
    const std::vector<TagSpec> numberTags = {
        {"QTD", "QTD", "", false}, {"DATA", "DTOS(DATA)", "", false}, {"DIA", "DATA", "", false}};
    const std::vector<FieldSpec> wide = {{"NOME", F::Character, 240}};
    const std::vector<TagSpec> wideTag = {{"NOME", "NOME", "", false}};
    const std::vector<FieldSpec> wide159 = {{"NOME", F::Character, 159}};
    const std::vector<FieldSpec> twoWide = {{"NOME", F::Character, 240}, {"OUTRO", F::Character, 240}};
    const std::vector<TagSpec> twoWideTags = {
        {"NOME", "NOME", "", false}, {"OUTRO", "OUTRO", "", false}, {"UNOME", "UPPER(NOME)", "", true}};
    const Case cases[] = {
        {"no rows", shortKeys, shortTags, 0, Keys::Distinct, 1.0},
        {"one row", shortKeys, shortTags, 1, Keys::Distinct, 1.0},
        {"short keys that compress", shortKeys, shortTags, 5000, Keys::Alike, 0},
        {"short keys that do not", shortKeys, shortTags, 5000, Keys::Distinct, 1.35},
        // Past 65,535 rows an 8-byte key's entries widen from 3 bytes to 4.
        {"numbers and dates past the widening", numbers, numberTags, 70000, Keys::Distinct, 0},
        // Past 255 rows a 240-byte key's entries widen; two still fit a leaf.
        {"240-byte keys", wide, wideTag, 3000, Keys::Distinct, 1.05},
        // 159-byte keys: three to a leaf at 3 bytes an entry, two once entries take 4.
        {"159-byte keys past the widening", wide159, wideTag, 3000, Keys::Distinct, 1.55},
        // More keys than a build holds in memory: runs in a temporary file, merged as packed.
        {"wide keys beyond the build's memory", twoWide, twoWideTags, 25000, Keys::Distinct, 1.05},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbftest::TempDir dir;
        const std::string path = dir.file("T.DBF");
        Engine e;
        ASSERT_TRUE(e.create(path, c.fields));
        ASSERT_TRUE(e.open(path, "T", OpenMode::Exclusive));
        fill(*e.current(), c.fields, c.rows, c.keys);
        e.closeAll();
        e.createIndex(path, c.tags);
        const uint64_t written = std::filesystem::file_size(dir.file("T.CDX"));
        const uint64_t bound = indexBytesBound(e, c.fields, c.tags, uint64_t(c.rows));
        std::printf("[ index    ] %-40s %8llu bytes written, bound %8llu (%.3f)\n", c.name,
                    static_cast<unsigned long long>(written), static_cast<unsigned long long>(bound),
                    double(bound) / double(written));
        EXPECT_LE(written, bound);
        if (c.mostOver > 0) {
            EXPECT_LE(double(bound), double(written) * c.mostOver);
        }
    }
}

TEST(IndexRoom, NoTagsTakeNoRoomAndABadKeyIsAnError)
{
    Engine e;
    const std::vector<FieldSpec> fields = {{"COD", FieldType::Character, 6}};
    EXPECT_EQ(indexBytesBound(e, fields, {}, 1000), 0u);
    EXPECT_THROW(indexBytesBound(e, fields, {{"X", "NADA", "", false}}, 10), Error);
}

} // namespace
