// The tag header's expression words (504..511) as other xBase runtimes read and write them, and
// the files of those runtimes and of our earlier versions read back with their FOR conditions.
#include "tests/platform/dbf/cdx/cdx_test_util.h"

#include "platform/dbf/file_io.h"

#include <cstring>

namespace {

using namespace dbf;
using cdxtest::ScratchDir;

constexpr uint32_t kTagHeader(int i) { return 1536u + uint32_t(i) * 1536u; }

struct Words {
    uint16_t forAt, forLen, keyAt, keyLen;
    bool operator==(const Words &) const = default;
};

Words readWords(OsFile &f, uint32_t header)
{
    uint8_t b[8];
    f.readAt(header + 504, b, 8);
    auto w = [&](int i) { return uint16_t(b[i] | b[i + 1] << 8); };
    return Words{w(0), w(2), w(4), w(6)};
}

void writeWords(OsFile &f, uint32_t header, Words w)
{
    const uint16_t v[4] = {w.forAt, w.forLen, w.keyAt, w.keyLen};
    uint8_t b[8];
    for (int i = 0; i < 4; ++i) {
        b[2 * i] = uint8_t(v[i]);
        b[2 * i + 1] = uint8_t(v[i] >> 8);
    }
    f.writeAt(header + 504, b, 8);
}

const std::vector<CdxTagDef> kTags = {
    CdxTagDef{"PRO001", "PRO_Codigo", "", false, KeyType::Character, 6},
    CdxTagDef{"PRO008", "PRO_Desc", "PRO_AI = \"A\"", false, KeyType::Character, 40},
};

TEST(CdxHeader, ExpressionWordsAsOtherRuntimesWriteThem)
{
    ScratchDir dir;
    const std::string path = dir.file("p.cdx");
    CdxFile::create(path, kTags);
    OsFile f(path, OsFile::Mode::ReadOnly);
    EXPECT_EQ(readWords(f, kTagHeader(0)), (Words{11, 1, 0, 11}));
    EXPECT_EQ(readWords(f, kTagHeader(1)), (Words{9, 13, 0, 9}));
    char pool[24];
    f.readAt(kTagHeader(1) + 512, pool, sizeof pool);
    EXPECT_EQ(std::string(pool, sizeof pool), std::string("PRO_Desc\0PRO_AI = \"A\"\0\0", 24));
}

// The same pool under the words of the other runtimes (with or without the FOR option bit) and
// under those our earlier versions wrote: every one opens with its FOR, the plain tag without.
TEST(CdxHeader, ForConditionOfEveryLayoutIsRead)
{
    struct Layout {
        const char *name;
        Words plain, withFor;
        bool forOption;
    };
    const Layout layouts[] = {
        {"other runtime", {11, 1, 0, 11}, {9, 13, 0, 9}, true},
        {"other runtime, no option bit", {11, 1, 0, 11}, {9, 13, 0, 9}, false},
        {"our earlier files", {11, 0, 0, 11}, {22, 13, 0, 9}, true},
    };
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.name);
        ScratchDir dir;
        const std::string path = dir.file("p.cdx");
        CdxFile::create(path, kTags);
        {
            OsFile f(path, OsFile::Mode::ReadWrite);
            writeWords(f, kTagHeader(0), l.plain);
            writeWords(f, kTagHeader(1), l.withFor);
            uint8_t options = l.forOption ? 0x68 : 0x60;
            f.writeAt(kTagHeader(1) + 14, &options, 1);
        }
        auto cdx = CdxFile::open(path, true);
        EXPECT_EQ(cdx->tag(0).def().keyExpr, "PRO_Codigo");
        EXPECT_EQ(cdx->tag(0).def().forExpr, "");
        EXPECT_EQ(cdx->tag(1).def().keyExpr, "PRO_Desc");
        EXPECT_EQ(cdx->tag(1).def().forExpr, "PRO_AI = \"A\"");
    }
}

} // namespace
