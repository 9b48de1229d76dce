// Values read from the file that point outside where they may (an expression beyond its header's
// pool, a sibling pointer that disagrees with the parent's order) end in a damaged-file error
// instead of being bent into range.
#include "tests/platform/dbf/cdx/cdx_test_util.h"

#include "platform/dbf/cdx/layout.h"
#include "platform/dbf/error.h"
#include "platform/dbf/file_io.h"

#include <cstdio>
#include <functional>

namespace {

using namespace dbf;
using cdxtest::ScratchDir;

// The first tag's header is taken to begin one page past the file header; every spoil case and the
// root lookup below address the file relative to it.
constexpr uint32_t kFirstTagHeader = cdx::kHeaderSize + cdx::kPageSize;

// Writes v low byte first, so 600 (0x258) lands as the bytes 0x58 0x02.
void put16(OsFile &f, uint64_t at, uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    f.writeAt(at, b, 2);
}

// Reads four bytes little-endian unless asked otherwise; bytes 01 00 00 00 give 1 little-endian
// but 16777216 big-endian, and the interior child pointer below is read big-endian.
uint32_t get32(OsFile &f, uint64_t at, bool bigEndian = false)
{
    uint8_t b[4];
    f.readAt(at, b, 4);
    return bigEndian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                     : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
}

// Passes only when f throws dbf::Error of kind Damaged; a normal return is recorded as a failure,
// and an exception of any other type leaves the test uncaught.
void expectDamaged(const std::function<void()> &f)
{
    try {
        f();
        ADD_FAILURE() << "the damage went unnoticed";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Damaged) << e.what();
    }
}

TEST(CdxBounds, ExpressionOutsideItsPoolIsDamage)
{
    struct Case {
        const char *name;
        std::function<void(OsFile &)> spoil;
    };
    const uint32_t h = kFirstTagHeader;
    const Case cases[] = {
        {"key expression offset beyond the pool", [&](OsFile &f) { put16(f, h + cdx::kHeaderKeyExprAt, 600); }},
        {"FOR option with its offset beyond the pool",
         [&](OsFile &f) {
             // Turns on the FOR option together with the usual tag options, so this case spoils
             // the FOR offset while the key offset stays as written.
             const uint8_t options = cdx::kTagOptions | cdx::kForOption;
             f.writeAt(h + cdx::kHeaderOptions, &options, 1);
             put16(f, h + cdx::kHeaderForAt, 520);
         }},
        {"key expression without its NUL",
         [&](OsFile &f) {
             // Fills the whole pool with 'X', leaving no NUL anywhere to end the key expression.
             const std::string full(size_t(cdx::kPoolSize), 'X');
             f.writeAt(h + cdx::kHeaderPool, full.data(), full.size());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh file in its own directory, so one case's spoiling never carries
        // into the next.
        ScratchDir dir;
        const std::string path = dir.file("p.cdx");
        CdxFile::create(path, {CdxTagDef{"CODE", "CODE", "", false, KeyType::Character, 6}});
        {
            // The scope closes the raw file before CdxFile::open reads the spoiled bytes.
            OsFile f(path, OsFile::Mode::ReadWrite);
            c.spoil(f);
        }
        expectDamaged([&] { CdxFile::open(path, true); });
    }
}

// Two leaves under one parent whose sibling pointers do not name each other: the merge that
// removals lead to must not go on as if they did.
TEST(CdxBounds, MergeOfLeavesWhoseSiblingPointersDisagreeIsDamage)
{
    ScratchDir dir;
    const std::string path = dir.file("m.cdx");
    const int kl = 10;
    auto key = [&](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "K%04d", i);
        return cdxtest::charKey(text, kl);
    };
    {
        auto f = CdxFile::create(path, {CdxTagDef{"CODE", "CODE", "", false, KeyType::Character, kl}});
        // A thousand 10-byte keys are more than one leaf holds, so the root becomes an interior
        // page, as the assertion below checks.
        for (int i = 0; i < 1000; ++i)
            f->tag(0).insert(key(i), uint32_t(i + 1));
        f->flush();
    }
    {
        OsFile f(path, OsFile::Mode::ReadWrite);
        const uint32_t root = get32(f, kFirstTagHeader + cdx::kHeaderRoot);
        uint8_t attributes;
        f.readAt(root + cdx::kPageAttributes, &attributes, 1);
        ASSERT_FALSE(attributes & cdx::kAttrLeaf) << "the tag needs more than one leaf";
        // Skips the interior header and one whole entry (key plus its extra bytes), then the
        // second entry's key, to reach the second child pointer.
        const uint32_t second = get32(
            f, root + cdx::kInteriorHeader + (kl + cdx::kInteriorEntryExtra) + kl + cdx::kInteriorChildAfterKey, true);
        const uint8_t none[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        // All ones in the left-sibling pointer means that leaf no longer names the first leaf as
        // its neighbour.
        f.writeAt(second + cdx::kPageLeft, none, 4);
    }
    auto f = CdxFile::open(path);
    // Removing every key empties leaves and leads to merges, and the disagreeing pointers must
    // surface there as Damaged; a failed ASSERT only leaves the lambda.
    expectDamaged([&] {
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(f->tag(0).remove(key(i), uint32_t(i + 1)));
    });
}

} // namespace
