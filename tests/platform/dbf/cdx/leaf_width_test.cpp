// Leaf entries are as wide as the other xBase runtimes make them: a leaf this program writes is
// never narrower, so that such a runtime re-encoding one of our full leaves still fits it in the
// page. Leaves of the earlier narrow form are read and take the width when they change.
#include "cdx_test_util.h"

#include "platform/dbf/cdx/layout.h"
#include "platform/dbf/cdx/node.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

using namespace cdxtest;
using dbf::CdxFile;
using dbf::CdxTagDef;
using dbf::KeyType;
namespace cdx = dbf::cdx;

namespace {

// By key length, as the other runtime sizes a leaf whose record numbers are all within the mask:
// every leaf starts at 3 bytes, whatever the key length.
struct BaseWidth {
    int keyFrom, keyTo;
    int countBits, entryBytes, recBits;
};
const BaseWidth kBaseWidths[] = {
    {1, 1, 1, 3, 22},   {2, 3, 2, 3, 20},   {4, 7, 3, 3, 18},    {8, 15, 4, 3, 16},
    {16, 31, 5, 3, 14}, {32, 63, 6, 3, 12}, {64, 127, 7, 3, 10}, {128, 240, 8, 3, 8},
};

// Record numbers at both ends of every bit count: 0, 1, 2..3, ..., 2^31..2^32-1.
std::vector<uint32_t> bitCountEnds()
{
    std::vector<uint32_t> out{0};
    for (int bits = 1; bits <= 32; ++bits) {
        out.push_back(uint32_t(1) << (bits - 1));
        out.push_back(bits == 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1);
    }
    return out;
}

TEST(LeafWidth, RuleOverEveryKeyLengthAndRecordNumber)
{
    for (const BaseWidth &w : kBaseWidths) {
        for (int keyLen = w.keyFrom; keyLen <= w.keyTo; ++keyLen) {
            const cdx::KeyShape shape = cdx::makeShape(keyLen, ' ');
            ASSERT_EQ(shape.countBits, w.countBits) << "key length " << keyLen;
            const cdxtest::RuleWidth base = cdxtest::ruleWidth(keyLen, 0);
            ASSERT_EQ(base.entryBytes, w.entryBytes) << "key length " << keyLen;
            ASSERT_EQ(base.recBits, w.recBits) << "key length " << keyLen;
            for (uint32_t recno : bitCountEnds()) {
                const cdxtest::RuleWidth want = cdxtest::ruleWidth(keyLen, recno);
                const cdx::LeafLayout got = cdx::leafLayout(recno, shape);
                ASSERT_EQ(got.entryBytes, want.entryBytes) << "key length " << keyLen << ", record " << recno;
                ASSERT_EQ(got.recBits, want.recBits) << "key length " << keyLen << ", record " << recno;
                ASSERT_LE(got.recBits + 2 * shape.countBits, 8 * got.entryBytes);
            }
        }
    }
}

// The cases measured on the other runtime (a 50-byte key over 3,000 rows: 3-byte entries with 12
// record-number bits, as its own reindex writes them), and the top of the range.
TEST(LeafWidth, MeasuredCasesAndTheTop)
{
    struct Case {
        int keyLen;
        uint32_t recno;
        int countBits, entryBytes, recBits;
    } const cases[] = {
        {6, 478, 3, 3, 18},          {6, 262143, 3, 3, 18},       {6, 262144, 3, 4, 26},
        {6, 67108864, 3, 5, 32},     {6, 0xFFFFFFFFu, 3, 5, 32},  {10, 65535, 4, 3, 16},
        {10, 65536, 4, 4, 24},       {10, 0xFFFFFFFFu, 4, 5, 32}, {50, 3000, 6, 3, 12},
        {50, 4095, 6, 3, 12},        {50, 4096, 6, 4, 20},        {50, 1048576, 6, 5, 28},
        {180, 255, 8, 3, 8},         {180, 256, 8, 4, 16},        {180, 16777215, 8, 5, 24},
        {180, 16777216, 8, 6, 32},   {240, 1, 8, 3, 8},           {240, 0xFFFFFFFFu, 8, 6, 32},
        {1, 0xFFFFFFFFu, 1, 5, 32},  {20, 16383, 5, 3, 14},       {20, 0xFFFFFFFFu, 5, 6, 32},
        {100, 0xFFFFFFFFu, 7, 6, 32},
    };
    for (const Case &c : cases) {
        const cdx::KeyShape shape = cdx::makeShape(c.keyLen, ' ');
        const cdx::LeafLayout got = cdx::leafLayout(c.recno, shape);
        EXPECT_EQ(shape.countBits, c.countBits) << c.keyLen;
        EXPECT_EQ(got.entryBytes, c.entryBytes) << c.keyLen << " " << c.recno;
        EXPECT_EQ(got.recBits, c.recBits) << c.keyLen << " " << c.recno;
    }
}

// Record numbers in bands, so that some leaves hold only small ones and others reach each wider
// width (up to 2^32 - 1); keys follow the record numbers within a band, with a share of random
// keys that mix the bands.
std::vector<uint32_t> recordBands()
{
    std::vector<uint32_t> out;
    for (uint32_t base : {1u, 65000u, 262000u, 16776500u, 4294964000u})
        for (uint32_t i = 0; i < 1200; ++i)
            out.push_back(base + i * (base == 4294964000u ? 2 : 1));
    out.push_back(0xFFFFFFFFu);
    return out;
}

std::string keyFor(int keyLen, KeyType type, uint32_t recno, std::mt19937 &rng)
{
    const bool mixed = rng() % 8 == 0;
    const uint32_t v = mixed ? uint32_t(rng()) : recno;
    if (type == KeyType::Numeric)
        return dbf::numericKey(double(v));
    if (keyLen == 1)
        return std::string(1, char('A' + v % 26));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010u", v);
    std::string text = std::string(digits).substr(10 - size_t(std::min(keyLen, 10)));
    if (keyLen > 12)
        text = "ITEM " + std::string(size_t(v % 7), 'X') + " " + digits;
    return charKey(text, keyLen);
}

const std::vector<CdxTagDef> kTags = {
    {"K1", "A", "", false, KeyType::Character, 1},     {"K6", "B", "", false, KeyType::Character, 6},
    {"K10", "C", "", true, KeyType::Character, 10},    {"K20", "D", "", false, KeyType::Character, 20},
    {"K40", "E", "", false, KeyType::Character, 40},   {"K100", "F", "", false, KeyType::Character, 100},
    {"K240", "G", "", false, KeyType::Character, 240}, {"NUM", "H", "", false, KeyType::Numeric, 8},
};

// Every leaf of the file has the rule's width; returns how many distinct widths each key length
// showed.
std::map<int, std::set<int>> checkWidths(const std::string &path)
{
    std::map<int, std::set<int>> widths;
    for (const LeafOnDisk &leaf : leavesOnDisk(path)) {
        expectRuleWidth(leaf);
        widths[leaf.keyLen].insert(leaf.entryBytes);
    }
    return widths;
}

TEST(LeafWidth, EveryLeafAfterAFillKeyByKeyOrBuiltHasTheRuleWidth)
{
    ScratchDir dir;
    const std::string kept = dir.file("kept.cdx"), built = dir.file("built.cdx");
    std::vector<std::set<Entry>> models(kTags.size());
    {
        auto f = CdxFile::create(kept, kTags);
        auto g = CdxFile::create(built, kTags);
        f->setCacheBytes(200000); // pages leave the cache and are read back
        std::mt19937 rng(43);
        std::vector<uint32_t> recnos = recordBands();
        std::shuffle(recnos.begin(), recnos.end(), rng);
        for (size_t t = 0; t < kTags.size(); ++t) {
            std::vector<Entry> live;
            for (uint32_t r : recnos) {
                Entry e{keyFor(kTags[t].keyLength, kTags[t].type, r, rng), r};
                f->tag(int(t)).insert(e.first, e.second);
                models[t].insert(e);
                live.push_back(e);
            }
            // Removing a third narrows leaves that lose their largest record numbers and merges
            // small ones.
            for (size_t i = 0; i < live.size(); i += 3) {
                ASSERT_TRUE(f->tag(int(t)).remove(live[i].first, live[i].second));
                models[t].erase(live[i]);
            }
            g->tag(int(t)).rebuild(std::vector<Entry>(models[t].begin(), models[t].end()));
        }
        f->flush();
        g->flush();
    }
    for (const std::string &path : {kept, built}) {
        SCOPED_TRACE(path);
        auto widths = checkWidths(path);
        // Leaves of every width the bands reach, from the base to the top.
        for (auto [keyLen, count] : std::vector<std::pair<int, size_t>>{{6, 3}, {10, 3}, {20, 4}, {240, 3}})
            EXPECT_GE(widths[keyLen].size(), count) << "key length " << keyLen;
        auto f = CdxFile::open(path);
        for (size_t t = 0; t < kTags.size(); ++t)
            EXPECT_EQ(walk(f->tag(int(t))), indexOrder(models[t], kTags[t].descending)) << kTags[t].name;
    }
}

// A leaf in a form our earlier versions wrote: its record numbers in recBits bits.
void writeLeafAs(std::FILE *f, uint32_t offset, const std::vector<Entry> &entries, int keyLen, int recBits,
                 uint32_t left, uint32_t right)
{
    const cdx::KeyShape shape = cdx::makeShape(keyLen, ' ');
    cdx::Node n;
    n.shape = &shape;
    n.offset = offset;
    n.leaf = true;
    n.n = int(entries.size());
    for (const Entry &e : entries) {
        n.keys.insert(n.keys.end(), e.first.begin(), e.first.end());
        n.recnos.push_back(e.second);
    }
    n.left = left;
    n.right = right;
    cdx::repack(n, shape);
    n.recBits = recBits;
    uint8_t page[cdx::kPageSize];
    cdx::encodeNode(n, shape, page);
    ASSERT_EQ(page[cdx::kLeafEntrySize], (recBits + 2 * shape.countBits + 7) / 8);
    std::fseek(f, long(offset), SEEK_SET);
    std::fwrite(page, 1, sizeof page, f);
}

// How an earlier version laid out a tag's leaves: its key length, the entries of each full leaf
// and the bits of their record numbers.
struct OldForm {
    int keyLen, perLeaf, recBits;
};
// As narrow as the record numbers allowed: 1024 records, 2-byte entries with 3-bit counts.
constexpr OldForm kNarrow{6, 150, 10};
constexpr int kNarrowKeyLen = kNarrow.keyLen;
// As wide as the counts took more than 8 bits: a 50-byte key's 4-byte entries with 20-bit
// record numbers.
constexpr OldForm kWide{50, 70, 20};

// A tag whose root (at 2560) is an interior page over full leaves of that form appended to the
// file, keys rising, records 1 to 1000 over and over; returns the entries of each leaf.
std::vector<std::vector<Entry>> writeOldTree(const std::string &path, const OldForm &form, int leafCount)
{
    CdxFile::create(path, {CdxTagDef{"T", "CODE", "", false, KeyType::Character, form.keyLen}});
    constexpr uint32_t kRoot = 2560, kFirstLeaf = 3072;
    std::vector<std::vector<Entry>> leaves(static_cast<size_t>(leafCount));
    for (uint32_t r = 1; r <= uint32_t(form.perLeaf * leafCount); ++r)
        leaves[(r - 1) / uint32_t(form.perLeaf)].push_back(
            {charKey("K" + std::to_string(10000 + r), form.keyLen), 1 + (r - 1) % 1000});
    std::FILE *f = std::fopen(path.c_str(), "r+b");
    if (!f)
        throw std::runtime_error("open " + path);
    const cdx::KeyShape shape = cdx::makeShape(form.keyLen, ' ');
    cdx::Node root;
    root.leaf = false;
    root.root = true;
    for (int i = 0; i < leafCount; ++i) {
        const uint32_t at = kFirstLeaf + uint32_t(i) * cdx::kPageSize;
        writeLeafAs(f, at, leaves[size_t(i)], form.keyLen, form.recBits, i ? at - cdx::kPageSize : cdx::kNoPage,
                    i + 1 < leafCount ? at + cdx::kPageSize : cdx::kNoPage);
        const Entry &last = leaves[size_t(i)].back();
        root.keys.insert(root.keys.end(), last.first.begin(), last.first.end());
        root.recnos.push_back(last.second);
        root.children.push_back(at);
        ++root.n;
    }
    uint8_t page[cdx::kPageSize];
    cdx::encodeNode(root, shape, page);
    std::fseek(f, long(kRoot), SEEK_SET);
    std::fwrite(page, 1, sizeof page, f);
    std::fclose(f);
    return leaves;
}
std::vector<std::vector<Entry>> writeNarrowTree(const std::string &path, int leafCount)
{
    return writeOldTree(path, kNarrow, leafCount);
}

// Every leaf's entry size of the tag, left to right.
std::vector<int> entrySizes(const std::string &path, int keyLen)
{
    std::vector<int> out;
    for (const LeafOnDisk &leaf : leavesOnDisk(path))
        if (leaf.keyLen == keyLen)
            out.push_back(leaf.entryBytes);
    return out;
}

std::string pageAt(const std::string &path, uint32_t offset)
{
    std::ifstream in(path, std::ios::binary);
    std::string page(cdx::kPageSize, '\0');
    in.seekg(offset);
    in.read(page.data(), cdx::kPageSize);
    return page;
}

// Leaves wider than the rule, as our earlier versions wrote keys of 16 bytes and more, are read;
// each one changed (its entries or a sibling pointer) is written in the rule's width, which always
// fits a page that fitted wider, and the others stay byte for byte until they change.
TEST(LeafWidth, WiderLeavesOfEarlierVersionsTakeTheRuleWidthWhenWritten)
{
    ScratchDir dir;
    const std::string path = dir.file("wide.cdx");
    const int kl = kWide.keyLen;
    std::vector<Entry> model;
    for (const auto &leaf : writeOldTree(path, kWide, 3))
        model.insert(model.end(), leaf.begin(), leaf.end());
    ASSERT_EQ(entrySizes(path, kl), (std::vector<int>{4, 4, 4}));
    const std::string right = pageAt(path, 3072 + 2 * cdx::kPageSize);
    {
        auto f = CdxFile::open(path);
        EXPECT_EQ(walk(f->tag(0)), model);
        const Entry added{charKey("K10100", kl), 999}; // into the middle leaf, which has room now
        f->tag(0).insert(added.first, added.second);
        model.insert(std::upper_bound(model.begin(), model.end(), added), added);
        EXPECT_EQ(walk(f->tag(0)), model);
        f->flush();
    }
    EXPECT_EQ(entrySizes(path, kl), (std::vector<int>{4, 3, 4}));
    {
        auto f = CdxFile::open(path);
        ASSERT_TRUE(f->tag(0).remove(model.front().first, model.front().second));
        model.erase(model.begin());
        f->flush();
    }
    EXPECT_EQ(entrySizes(path, kl), (std::vector<int>{3, 3, 4}));
    EXPECT_TRUE(pageAt(path, 3072 + 2 * cdx::kPageSize) == right) << "the leaf never changed is as it was";
    for (const LeafOnDisk &leaf : leavesOnDisk(path))
        if (leaf.entryBytes != 4)
            expectRuleWidth(leaf);
    auto f = CdxFile::open(path);
    EXPECT_EQ(walk(f->tag(0)), model);
    EXPECT_EQ(walkBack(f->tag(0)), model);
}

// Three full narrow leaves under an interior root. Changing the middle one rewrites it (split) in
// the rule's width, and its right neighbour too, whose left pointer the split changed; the left
// one stays as it was until it changes in turn.
TEST(LeafWidth, NarrowLeavesReadAndChangedAreRewrittenInTheRuleWidth)
{
    ScratchDir dir;
    const std::string path = dir.file("narrow.cdx");
    const int kl = kNarrowKeyLen;
    std::vector<Entry> model;
    for (const auto &leaf : writeNarrowTree(path, 3))
        model.insert(model.end(), leaf.begin(), leaf.end());
    auto widthsOfTag = [&] { return entrySizes(path, kl); };
    ASSERT_EQ(widthsOfTag(), (std::vector<int>{2, 2, 2}));
    {
        auto f = CdxFile::open(path);
        EXPECT_EQ(walk(f->tag(0)), model);
        const Entry added{charKey("K10200", kl), 451}; // into the middle leaf
        f->tag(0).insert(added.first, added.second);
        model.insert(std::upper_bound(model.begin(), model.end(), added), added);
        EXPECT_EQ(walk(f->tag(0)), model);
        EXPECT_EQ(walkBack(f->tag(0)), model);
        f->flush();
    }
    std::vector<int> widths = widthsOfTag();
    ASSERT_GE(widths.size(), 5u); // the middle and the right one split
    EXPECT_EQ(widths.front(), 2); // untouched
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_EQ(widths[i], 3) << "leaf " << i;
    {
        auto f = CdxFile::open(path);
        EXPECT_EQ(walk(f->tag(0)), model);
        ASSERT_TRUE(f->tag(0).remove(model.front().first, model.front().second));
        model.erase(model.begin());
        EXPECT_EQ(walk(f->tag(0)), model);
        f->flush();
    }
    for (const LeafOnDisk &leaf : leavesOnDisk(path))
        expectRuleWidth(leaf);
    auto f = CdxFile::open(path);
    EXPECT_EQ(walk(f->tag(0)), model);
    EXPECT_EQ(walkBack(f->tag(0)), model);
}

// Many narrow leaves and a few random changes that split, empty, merge and relink them (a split
// changes its right neighbour's left pointer, so the narrow leaves from there on are widened too),
// the pages evicted and read back or all kept: the entries stay right, and every narrow leaf left
// on disk is one never written since, byte for byte.
TEST(LeafWidth, NarrowTreeUnderRandomChanges)
{
    int narrowKept = 0, narrowWidened = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        ScratchDir dir;
        const std::string path = dir.file("narrow.cdx");
        const auto leaves = writeNarrowTree(path, 16);
        std::map<uint32_t, std::string> asWritten; // narrow leaf -> its bytes
        std::set<Entry> model;
        for (size_t i = 0; i < leaves.size(); ++i) {
            model.insert(leaves[i].begin(), leaves[i].end());
            asWritten[3072 + uint32_t(i) * cdx::kPageSize] = pageAt(path, 3072 + uint32_t(i) * cdx::kPageSize);
        }
        std::mt19937 rng(seed);
        {
            auto f = CdxFile::open(path);
            f->setCacheBytes(seed % 2 ? 30000 : 0);
            for (int op = 0; op < 8; ++op) {
                if (rng() % 2) {
                    // A run of removals, so that whole leaves empty out.
                    auto it = model.begin();
                    std::advance(it, long(rng() % model.size()));
                    for (int k = int(rng() % 200); k >= 0 && it != model.end(); --k) {
                        ASSERT_TRUE(f->tag(0).remove(it->first, it->second));
                        it = model.erase(it);
                    }
                } else {
                    Entry e{charKey("K" + std::to_string(10000 + rng() % 2500), kNarrowKeyLen), 5000 + uint32_t(op)};
                    f->tag(0).insert(e.first, e.second);
                    model.insert(e);
                }
            }
            EXPECT_EQ(walk(f->tag(0)), indexOrder(model, false));
            EXPECT_EQ(walkBack(f->tag(0)), indexOrder(model, false));
            EXPECT_EQ(f->tag(0).count(), model.size());
            f->flush();
        }
        for (const LeafOnDisk &leaf : leavesOnDisk(path)) {
            if (leaf.keyLen != kNarrowKeyLen || leaf.entryBytes != 2) {
                expectRuleWidth(leaf);
                narrowWidened += asWritten.count(leaf.offset) ? 1 : 0;
                continue;
            }
            auto was = asWritten.find(leaf.offset);
            ASSERT_NE(was, asWritten.end()) << "narrow leaf written at " << leaf.offset;
            EXPECT_TRUE(pageAt(path, leaf.offset) == was->second) << "narrow leaf rewritten at " << leaf.offset;
            ++narrowKept;
        }
        auto f = CdxFile::open(path);
        EXPECT_EQ(walk(f->tag(0)), indexOrder(model, false));
    }
    // Both cases came up.
    EXPECT_GT(narrowKept, 0);
    EXPECT_GT(narrowWidened, 0);
}

} // namespace
