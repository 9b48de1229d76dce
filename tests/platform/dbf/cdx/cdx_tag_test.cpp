// A tag kept key by key must hold exactly what a model and a bulk rebuild hold, in index order,
// through page splits, merges, level changes and a reopen from disk.
#include "cdx_test_util.h"

#include "platform/dbf/error.h"

#include <cstdio>
#include <cstring>
#include <random>

using namespace cdxtest;
using dbf::CdxFile;
using dbf::CdxTag;
using dbf::CdxTagDef;
using dbf::KeyType;

namespace {

struct Case {
    const char *name;
    KeyType type;
    int keyLen;
    bool descending;
    int distinctKeys; // few = many duplicates
    int ops;
    size_t cacheBytes; // small = pages evicted and read back all the time
};

const Case kCases[] = {
    {"short_many_dups", KeyType::Character, 6, false, 40, 4000, 0},
    {"long_keys_desc", KeyType::Character, 180, true, 3000, 2500, 0},
    {"medium_desc_dups", KeyType::Character, 30, true, 200, 4000, 0},
    {"numeric", KeyType::Numeric, 8, false, 5000, 4000, 0},
    {"numeric_desc", KeyType::Numeric, 8, true, 300, 3000, 0},
    {"tiny_cache", KeyType::Character, 40, false, 1000, 4000, 20000},
    {"tiny_cache_long_keys", KeyType::Character, 180, true, 2000, 2000, 20000},
};

std::string makeKey(const Case &c, std::mt19937 &rng)
{
    int v = int(rng() % uint32_t(c.distinctKeys));
    if (c.type != KeyType::Character)
        return dbf::numericKey(double(v - c.distinctKeys / 2) * 1.25);
    // Shared prefixes and trailing blanks of every length exercise both compressions.
    std::string text = "K" + std::to_string(v % 7) + std::string(size_t(v % 5), 'x') + std::to_string(v);
    if (c.keyLen > 40)
        text += std::string(size_t(v % 97), char('a' + v % 26));
    return charKey(text, c.keyLen);
}

class TagModel : public ::testing::TestWithParam<Case> {};

TEST_P(TagModel, KeyByKeyMatchesModelAndRebuild)
{
    const Case &c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("t.cdx");
    std::set<Entry> model;
    {
        auto f = CdxFile::create(path, {CdxTagDef{"KEPT", "EXPR", "", c.descending, c.type, c.keyLen},
                                        CdxTagDef{"BUILT", "EXPR", "", c.descending, c.type, c.keyLen}});
        if (c.cacheBytes)
            f->setCacheBytes(c.cacheBytes);
        CdxTag &kept = f->tag(0);
        std::mt19937 rng(1234);
        std::vector<Entry> live;
        for (int i = 0; i < c.ops; ++i) {
            if (!live.empty() && rng() % 10 < 4) {
                size_t at = rng() % live.size();
                ASSERT_TRUE(kept.remove(live[at].first, live[at].second));
                ASSERT_FALSE(kept.remove(live[at].first, live[at].second));
                model.erase(live[at]);
                live[at] = live.back();
                live.pop_back();
            } else {
                Entry e{makeKey(c, rng), 1 + rng() % 200000};
                if (!model.insert(e).second)
                    continue;
                kept.insert(e.first, e.second);
                live.push_back(e);
            }
        }
        f->tag(1).rebuild(std::vector<Entry>(model.begin(), model.end()));
        const auto expected = indexOrder(model, c.descending);
        EXPECT_EQ(walk(kept), expected);
        EXPECT_EQ(walkBack(kept), expected);
        EXPECT_EQ(walk(f->tag(1)), expected);
        EXPECT_EQ(walkBack(f->tag(1)), expected);
        EXPECT_EQ(kept.count(), model.size());
        EXPECT_EQ(f->tag(1).count(), model.size());
        f->flush();
    }
    auto f = CdxFile::open(path);
    ASSERT_EQ(f->tagCount(), 2);
    EXPECT_EQ(f->tag(0).def().type, c.type);
    EXPECT_EQ(f->tag(0).def().descending, c.descending);
    const auto expected = indexOrder(model, c.descending);
    EXPECT_EQ(walk(f->tag(0)), expected);
    EXPECT_EQ(walk(f->tag(1)), expected);

    // Removing everything leaves an empty tag that takes new keys again.
    for (const Entry &e : model)
        ASSERT_TRUE(f->tag(0).remove(e.first, e.second));
    EXPECT_FALSE(f->tag(0).first().valid());
    EXPECT_EQ(f->tag(0).count(), 0u);
    f->tag(0).insert(expected.front().first, 7);
    EXPECT_EQ(walk(f->tag(0)), (std::vector<Entry>{{expected.front().first, 7}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TagModel, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Appending rows in key order (the common case) packs pages as tightly as building bottom-up.
TEST(CdxTag, AscendingAppendsSplitToFullPages)
{
    ScratchDir dir;
    const CdxTagDef def{"CODE", "CODE", "", false, KeyType::Character, 10};
    auto f = CdxFile::create(dir.file("a.cdx"), {def});
    auto g = CdxFile::create(dir.file("b.cdx"), {def});
    std::set<Entry> model;
    for (uint32_t r = 1; r <= 20000; ++r) {
        std::string k = charKey(std::to_string(100000 + r), 10);
        f->tag(0).insert(k, r);
        model.insert({k, r});
    }
    g->tag(0).rebuild(std::vector<Entry>(model.begin(), model.end()));
    EXPECT_EQ(walk(f->tag(0)), indexOrder(model, false));
    f->flush();
    g->flush();
    EXPECT_LE(std::filesystem::file_size(dir.file("a.cdx")), std::filesystem::file_size(dir.file("b.cdx")) + 2 * 512);
}

// Seeks: a prefix finds the first entry not before it, in index order, both directions.
TEST(CdxTag, SeekInBothDirections)
{
    ScratchDir dir;
    auto f = CdxFile::create(dir.file("s.cdx"), {CdxTagDef{"ASC", "NAME", "", false, KeyType::Character, 8},
                                                 CdxTagDef{"DESC", "NAME", "", true, KeyType::Character, 8},
                                                 CdxTagDef{"NUM", "QTY", "", false, KeyType::Numeric, 8},
                                                 CdxTagDef{"NUMD", "QTY", "", true, KeyType::Numeric, 8}});
    const char *names[] = {"BANANA", "APPLE", "CHERRY", "BANANA", "APRICOT", "DATE", "BANANA"};
    const double qty[] = {5, -2.5, 0, 5, 100, 1e9, -1e-3};
    for (uint32_t r = 1; r <= 7; ++r) {
        for (int t : {0, 1})
            f->tag(t).insert(charKey(names[r - 1], 8), r);
        for (int t : {2, 3})
            f->tag(t).insert(dbf::numericKey(qty[r - 1]), r);
    }
    struct SeekCase {
        int tag;
        std::string prefix;
        bool found;
        std::string key;
        uint32_t recno;
    };
    const SeekCase cases[] = {
        {0, "B", true, "BANANA  ", 1},
        {0, "AP", true, "APPLE   ", 2},
        {0, "APR", true, "APRICOT ", 5},
        {0, "BZ", true, "CHERRY  ", 3},
        {0, "E", false, "", 0},
        {0, "", true, "APPLE   ", 2},
        {1, "B", true, "BANANA  ", 7},
        {1, "BZ", true, "BANANA  ", 7},
        {1, "AQ", true, "APRICOT ", 5},
        {1, "APQ", true, "APPLE   ", 2},
        {1, "A", true, "APRICOT ", 5},
        {1, "0", false, "", 0},
        {1, "Z", true, "DATE    ", 6},
        {0, "BANANA  ", true, "BANANA  ", 1},
        {1, "CHERRY  ", true, "CHERRY  ", 3},
    };
    for (const auto &sc : cases) {
        auto c = f->tag(sc.tag).seek(sc.prefix);
        ASSERT_EQ(c.valid(), sc.found) << sc.tag << " " << sc.prefix;
        if (!sc.found)
            continue;
        EXPECT_EQ(std::string(c.key()), sc.key) << sc.tag << " " << sc.prefix;
        EXPECT_EQ(c.recno(), sc.recno) << sc.tag << " " << sc.prefix;
    }
    struct NumCase {
        int tag;
        double v;
        bool found;
        double key;
        uint32_t recno;
    };
    const NumCase numCases[] = {
        {2, 5, true, 5, 1},    {2, 4, true, 5, 1},      {2, -1, true, -1e-3, 7}, {2, -1e-4, true, 0, 3},
        {2, 2e9, false, 0, 0}, {3, 5, true, 5, 4},      {3, 6, true, 5, 4},      {3, -1e-4, true, -1e-3, 7},
        {3, -3, false, 0, 0},  {3, 1e10, true, 1e9, 6},
    };
    for (const auto &nc : numCases) {
        auto c = f->tag(nc.tag).seek(dbf::numericKey(nc.v));
        ASSERT_EQ(c.valid(), nc.found) << nc.tag << " " << nc.v;
        if (!nc.found)
            continue;
        EXPECT_EQ(dbf::numberFromKey(c.key()), nc.key);
        EXPECT_EQ(c.recno(), nc.recno);
    }
    // Equal keys: oldest record first on the ascending tag, newest first on the descending one,
    // walking either way.
    for (int t : {0, 1}) {
        std::vector<uint32_t> recs, back;
        auto c = f->tag(t).seek("BANANA");
        for (; c.valid() && c.key() == "BANANA  "; c.next())
            recs.push_back(c.recno());
        for (c.prev(); c.valid() && c.key() == "BANANA  "; c.prev())
            back.push_back(c.recno());
        EXPECT_EQ(recs, t == 0 ? (std::vector<uint32_t>{1, 4, 7}) : (std::vector<uint32_t>{7, 4, 1}));
        EXPECT_EQ(back, (std::vector<uint32_t>(recs.rbegin(), recs.rend())));
    }
    EXPECT_TRUE(f->tag(0).find(charKey("BANANA", 8), 4).valid());
    EXPECT_FALSE(f->tag(0).find(charKey("BANANA", 8), 5).valid());
}

// A cursor survives changes to the tag made while it rests: it goes on from its entry, or from
// where its entry was.
TEST(CdxTag, CursorAfterChanges)
{
    ScratchDir dir;
    for (bool desc : {false, true}) {
        auto f = CdxFile::create(dir.file("c.cdx"), {CdxTagDef{"T", "X", "", desc, KeyType::Character, 4}});
        CdxTag &t = f->tag(0);
        EXPECT_THROW(t.insert("short", 1), dbf::Error);
        for (uint32_t r = 1; r <= 3000; ++r)
            t.insert(charKey(std::to_string(r % 100), 4), r);
        // Key "50" is on records 50, 150, ... 2950: oldest first ascending, newest first descending.
        auto c = t.seek("50");
        ASSERT_TRUE(c.valid());
        EXPECT_EQ(c.recno(), desc ? 2950u : 50u);
        t.remove(c.key(), c.recno());
        for (uint32_t r = 3001; r <= 6000; ++r)
            t.insert(charKey(std::to_string(r % 100), 4), r);
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.key(), "50  ");
        EXPECT_EQ(c.recno(), desc ? 2850u : 150u);
        ASSERT_TRUE(c.prev());
        EXPECT_EQ(c.key(), desc ? "50  " : "5   ");
        if (desc) {
            EXPECT_EQ(c.recno(), 3050u);
        }
        // Past the end and back.
        auto e = t.last();
        EXPECT_FALSE(e.next());
        ASSERT_TRUE(e.prev());
        EXPECT_EQ(e.recno(), t.last().recno());
    }
}

TEST(CdxFile, TagsByNameAndCreationOrder)
{
    ScratchDir dir;
    std::vector<CdxTagDef> defs;
    for (int i = 0; i < 60; ++i) // more tags than one directory page holds
        defs.push_back(CdxTagDef{"TAG" + std::to_string(59 - i), "F" + std::to_string(i), i % 3 ? "" : "A = \"A\"",
                                 i % 2 == 1, i % 4 == 3 ? KeyType::Date : KeyType::Character, 10 + i});
    {
        auto f = CdxFile::create(dir.file("m.cdx"), defs);
        f->tag(5).insert(charKey("x", 15), 3);
        f->flush();
    }
    auto f = CdxFile::open(dir.file("m.cdx"), true);
    ASSERT_EQ(f->tagCount(), 60);
    for (int i = 0; i < 60; ++i) {
        const auto &d = f->tag(i).def();
        EXPECT_EQ(d.name, defs[size_t(i)].name);
        EXPECT_EQ(d.keyExpr, defs[size_t(i)].keyExpr);
        EXPECT_EQ(d.forExpr, defs[size_t(i)].forExpr);
        EXPECT_EQ(d.descending, defs[size_t(i)].descending);
        EXPECT_EQ(d.type, defs[size_t(i)].type);
        EXPECT_EQ(d.keyLength, d.type == KeyType::Date ? 8 : 10 + i);
    }
    EXPECT_EQ(f->tagIndex("tag54"), 5);
    EXPECT_EQ(f->tagIndex("NONE"), -1);
    EXPECT_EQ(walk(f->tag(5)), (std::vector<Entry>{{charKey("x", 15), 3}}));
    EXPECT_THROW(f->tag(5).insert(charKey("y", 15), 4), dbf::Error); // read-only
}

TEST(CdxKeys, NumbersSortAsBytes)
{
    const double values[] = {-1e300, -12345.678, -1, -0.5, -1e-300, 0, 1e-300, 0.25, 1, 2, 1e15, 1e300};
    for (size_t i = 0; i + 1 < std::size(values); ++i) {
        EXPECT_LT(dbf::numericKey(values[i]), dbf::numericKey(values[i + 1])) << values[i];
        EXPECT_EQ(dbf::numberFromKey(dbf::numericKey(values[i])), values[i]);
    }
    EXPECT_EQ(dbf::numericKey(-0.0), dbf::numericKey(0.0));
    EXPECT_EQ(dbf::numericKey(0.0), std::string("\x80\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(dbf::dateKey(2460000), dbf::numericKey(2460000.0));
}

} // namespace

namespace {

// A leaf packed the way another writer may pack it: wider fields (16-bit record numbers, 8-bit
// counts) and duplicate runs that reach into the previous key's pad. It reads, takes changes and
// is written back in a form that reads the same.
TEST(CdxForeign, LeafPackedElsewhere)
{
    ScratchDir dir;
    const std::string path = dir.file("f.cdx");
    CdxFile::create(path, {CdxTagDef{"T", "NAME", "", false, KeyType::Character, 10}});
    struct Raw {
        const char *bytes;
        uint32_t recno;
        int dup, trail;
    };
    const Raw raw[] = {{"AB", 1, 0, 8}, {"C", 2, 4, 5}, {"BETA", 3, 0, 6}, {"", 300, 4, 6}};
    uint8_t page[512] = {};
    page[0] = 3;
    page[2] = 4;
    std::memset(page + 4, 0xFF, 8);
    page[14] = page[15] = 0xFF;
    page[18] = page[19] = 0xFF;
    page[20] = 16;
    page[21] = 8;
    page[22] = 8;
    page[23] = 4;
    int pos = 512, used = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = raw[i].recno | uint32_t(raw[i].dup) << 16 | uint32_t(raw[i].trail) << 24;
        std::memcpy(page + 24 + 4 * i, &v, 4); // little-endian machine
        size_t len = std::strlen(raw[i].bytes);
        pos -= int(len);
        used += int(len);
        std::memcpy(page + pos, raw[i].bytes, len);
    }
    page[12] = uint8_t(488 - 16 - used);
    {
        FILE *f = std::fopen(path.c_str(), "r+b");
        ASSERT_TRUE(f);
        std::fseek(f, 1536 + 1024, SEEK_SET);
        std::fwrite(page, 1, 512, f);
        std::fclose(f);
    }
    const std::vector<Entry> before = {
        {charKey("AB", 10), 1}, {charKey("AB  C", 10), 2}, {charKey("BETA", 10), 3}, {charKey("BETA", 10), 300}};
    std::vector<Entry> after = before;
    {
        auto f = CdxFile::open(path);
        EXPECT_EQ(walk(f->tag(0)), before);
        f->tag(0).insert(charKey("AB  A", 10), 70000);
        after.insert(after.begin() + 1, {charKey("AB  A", 10), 70000});
        EXPECT_EQ(walk(f->tag(0)), after);
        f->flush();
    }
    auto f = CdxFile::open(path);
    EXPECT_EQ(walk(f->tag(0)), after);
}

} // namespace

namespace {

// Heavy deletion in random order merges pages on every level; the pages freed come back when the
// tag grows again instead of growing the file.
TEST(CdxTag, ShrinkAndGrowReusesPages)
{
    ScratchDir dir;
    const std::string path = dir.file("g.cdx");
    auto f = CdxFile::create(path, {CdxTagDef{"T", "X", "", false, KeyType::Character, 20}});
    CdxTag &t = f->tag(0);
    std::mt19937 rng(99);
    std::set<Entry> model;
    std::vector<Entry> live;
    for (uint32_t r = 1; r <= 6000; ++r) {
        Entry e{charKey("K" + std::to_string(rng() % 100000), 20), r};
        t.insert(e.first, e.second);
        model.insert(e);
        live.push_back(e);
    }
    f->flush();
    const auto grown = std::filesystem::file_size(path);
    std::shuffle(live.begin(), live.end(), rng);
    for (size_t i = 0; i < 5800; ++i) {
        ASSERT_TRUE(t.remove(live[i].first, live[i].second));
        model.erase(live[i]);
    }
    EXPECT_EQ(walk(t), indexOrder(model, false));
    EXPECT_EQ(walkBack(t), indexOrder(model, false));
    for (uint32_t r = 6001; r <= 11800; ++r) {
        Entry e{charKey("K" + std::to_string(rng() % 100000), 20), r};
        t.insert(e.first, e.second);
        model.insert(e);
    }
    f->flush();
    EXPECT_EQ(walk(t), indexOrder(model, false));
    EXPECT_LT(std::filesystem::file_size(path), grown + grown / 4);
}

} // namespace

namespace {

TEST(CdxTag, RebuildSortsAndDropsRepeatedEntries)
{
    ScratchDir dir;
    auto f = CdxFile::create(dir.file("r.cdx"), {CdxTagDef{"T", "X", "", false, KeyType::Character, 10}});
    const std::string a = "AAAAAAAAAA", b = "AAAAAAAAAB";
    f->tag(0).rebuild({{b, 2}, {a, 3}, {b, 2}, {a, 1}, {a, 3}});
    EXPECT_EQ(walk(f->tag(0)), (std::vector<Entry>{{a, 1}, {a, 3}, {b, 2}}));
    EXPECT_THROW(f->tag(0).rebuild({{"short", 1}}), dbf::Error);
}

} // namespace
