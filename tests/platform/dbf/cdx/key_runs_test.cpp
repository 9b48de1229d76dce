// Builds beyond memory: sorted runs written to the temporary file come back merged as one ordered
// stream (runs that cross chunks, an empty run, both pad bytes, runs first merged into fewer
// longer ones), and a tag whose pages were packed
// apart and then placed is the same file, byte for byte, as one built straight from the entries.
#include "cdx_test_util.h"

#include "platform/dbf/cdx/entry_sort.h"
#include "platform/dbf/cdx/key_runs.h"
#include "platform/dbf/cdx/tree.h"

#include <fstream>
#include <iterator>
#include <random>

using namespace cdxtest;
using dbf::CdxFile;
using dbf::CdxTagDef;
using dbf::KeyType;
namespace cdx = dbf::cdx;

namespace {

// One parameter set for both tests: name becomes the test-name suffix, and entries is how many
// pairs entriesOf makes.
struct Shape {
    const char *name;
    KeyType type;
    int keyLength;
    size_t entries;
};

const Shape kShapes[] = {
    {"empty", KeyType::Character, 20, 0},
    {"one_page", KeyType::Character, 20, 15},
    {"long_keys_three_levels", KeyType::Character, 200, 6000},
    {"short_keys", KeyType::Character, 12, 40000},
    {"numbers", KeyType::Numeric, 8, 30000},
};

// Keys with shared beginnings, repeats and trailing pad of every length.
std::vector<Entry> entriesOf(const Shape &s, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Entry> out;
    for (size_t i = 0; i < s.entries; ++i) {
        // Values are drawn from entries / 3 + 1 choices, so keys repeat about three times each;
        // with 15 entries, v ranges over 0..5. With 0 entries the loop never runs.
        const uint32_t v = rng() % uint32_t(s.entries / 3 + 1);
        // Numeric keys are shifted by entries / 6 so some are negative: with 30000 entries, v up
        // to 10000 gives -5000..5000.
        const std::string key =
            s.type == KeyType::Character
                ? charKey("G" + std::to_string(v % 9) + std::string(v % 11, 'x') + std::to_string(v), s.keyLength)
                : dbf::numericKey(double(v) - double(s.entries) / 6);
        // Record numbers are 1..entries in generation order, so every pair is distinct even where
        // keys repeat.
        out.emplace_back(key, uint32_t(i + 1));
    }
    // Shuffled so that neither key nor record-number order survives into the runs.
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

std::vector<uint8_t> bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeyRuns : public ::testing::TestWithParam<Shape> {};

TEST_P(KeyRuns, RunsComeBackMergedInIndexOrder)
{
    const Shape &s = GetParam();
    // Space pads character keys and zero pads numeric ones, so both pad bytes are exercised across
    // the shapes.
    const uint8_t pad = s.type == KeyType::Character ? ' ' : 0;
    std::vector<Entry> all = entriesOf(s, 7);
    cdx::RunFile file;
    cdx::RunWriter writer(file, s.keyLength, pad);
    std::vector<cdx::Run> runs;
    std::vector<Entry> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    // Runs of uneven length, and one empty run.
    for (size_t from = 0, len = 1; from <= all.size(); from += len, len = len * 3 + 1) {
        // Lengths go 1, 4, 13, 40, ...; the min clamps the last part. With 15 entries the parts
        // are [0,1), [1,5) and [5,15), and the loop stops at from = 18.
        std::vector<Entry> part(all.begin() + ptrdiff_t(from),
                                all.begin() + ptrdiff_t(std::min(all.size(), from + len)));
        // Each run must be sorted on its own, because the merge only interleaves runs that are
        // already ordered.
        std::sort(part.begin(), part.end());
        for (const Entry &e : part)
            writer.add(reinterpret_cast<const uint8_t *>(e.first.data()), e.second);
        runs.push_back(writer.finish());
        // A second finish with nothing added makes an empty run; an empty shape never gets here,
        // having only one run.
        if (runs.size() == 2)
            runs.push_back(writer.finish());
    }
    // Merged as they are, and first merged down to three at a time.
    std::vector<cdx::Run> fewer = runs;
    // Works on a copy, so runs stays intact for the first pass of the loop below.
    cdx::mergeDown(file, fewer, s.keyLength, pad, 3);
    EXPECT_LE(fewer.size(), 3u);
    for (const std::vector<cdx::Run> *from : {&runs, &fewer}) {
        cdx::RunMerge merged(file, *from, s.keyLength, pad);
        std::vector<Entry> got;
        const uint8_t *key;
        uint32_t recno;
        while (merged.next(key, recno))
            got.emplace_back(std::string(reinterpret_cast<const char *>(key), size_t(s.keyLength)), recno);
        EXPECT_EQ(got, sorted);
    }
}

TEST_P(KeyRuns, PackedPagesPlacedAreTheFileABuildWrites)
{
    const Shape &s = GetParam();
    ScratchDir dir;
    // The fourth field is the descending flag, which the walks below check with indexOrder false
    // and true.
    const std::vector<CdxTagDef> defs = {CdxTagDef{"A", "X", "", false, s.type, s.keyLength},
                                         CdxTagDef{"B", "X", "", true, s.type, s.keyLength}};
    const std::vector<Entry> entries = entriesOf(s, 11);
    uint32_t maxRecno = 0;
    for (const Entry &e : entries)
        maxRecno = std::max(maxRecno, e.second);

    {
        // The reference file: each tag is rebuilt straight from the unsorted entries.
        auto built = CdxFile::create(dir.file("built.cdx"), defs);
        for (int t = 0; t < 2; ++t)
            built->tag(t).rebuild(entries);
        built->flush();
    }
    {
        auto placed = CdxFile::create(dir.file("placed.cdx"), defs);
        std::vector<Entry> sorted = entries;
        std::sort(sorted.begin(), sorted.end());
        for (int t = 0; t < 2; ++t) {
            // Hands out sorted entries one at a time and returns false at the end; the keys point
            // into sorted's strings, which outlive the pack.
            struct Sorted : cdx::EntrySource {
                const std::vector<Entry> &all;
                size_t at = 0;
                explicit Sorted(const std::vector<Entry> &a) : all(a) {}
                bool next(const uint8_t *&key, uint32_t &recno) override
                {
                    if (at == all.size())
                        return false;
                    key = reinterpret_cast<const uint8_t *>(all[at].first.data());
                    recno = all[at++].second;
                    return true;
                }
            } source(sorted);
            cdx::RunFile file;
            cdx::ChunkWriter out(file);
            uint32_t pages = 0;
            // Pack numbers pages from 0 through the counter and streams each finished page into
            // the chunk file, returning the root; pages then holds how many were made.
            const uint32_t root = cdx::Tree::pack(
                placed->tag(t).tree().shape(), maxRecno, source, [&pages] { return pages++; },
                [&out](uint32_t, const uint8_t *page) { out.put(page, cdx::kPageSize); });
            const cdx::Run packed = out.finish();
            cdx::ChunkReader in(file, packed);
            // Pages are read back in the same order they were written.
            placed->tag(t).rebuildPacked(pages, root, [&in](uint8_t *page) { in.get(page, cdx::kPageSize); });
        }
        placed->flush();
        EXPECT_EQ(walk(placed->tag(0)), indexOrder({entries.begin(), entries.end()}, false));
        EXPECT_EQ(walk(placed->tag(1)), indexOrder({entries.begin(), entries.end()}, true));
    }
    // Both files are closed at the end of their scopes, so every page is on disk before the bytes
    // are compared.
    EXPECT_EQ(bytesOf(dir.file("placed.cdx")), bytesOf(dir.file("built.cdx")));
}

// Each instance is named after its shape.
INSTANTIATE_TEST_SUITE_P(Shapes, KeyRuns, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape> &i) { return std::string(i.param.name); });

} // namespace
