// Damaged files (bytes flipped, file cut short) must end in dbf::Error naming the file or in a
// usable tag: never a crash, never an endless walk. Runs under ASan in CI.
#include "cdx_test_util.h"

#include "platform/dbf/error.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

using namespace cdxtest;
using dbf::CdxFile;
using dbf::CdxTagDef;
using dbf::KeyType;

namespace {

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Uses every path through the file: walks both ways, counts, seeks, changes and writes back.
void exercise(const std::string &path)
{
    auto f = CdxFile::open(path);
    for (int t = 0; t < f->tagCount(); ++t) {
        dbf::CdxTag &tag = f->tag(t);
        size_t n = walk(tag, 100000).size();
        ASSERT_LT(n, 100000u) << "endless walk";
        size_t back = 0;
        for (auto c = tag.last(); c.valid() && back < 100000; c.prev())
            ++back;
        ASSERT_LT(back, 100000u) << "endless walk";
        tag.count();
        tag.seek("N5");
        const int kl = tag.def().keyLength;
        tag.insert(std::string(size_t(kl), 'Q'), 99);
        auto c = tag.first();
        if (c.valid())
            tag.remove(std::string(c.key()), c.recno());
        if (t == 0)
            tag.rebuild(walk(tag, 100000));
    }
    f->flush();
}

TEST(CdxDamage, FlippedBytesAndTruncationNeverCrash)
{
    ScratchDir dir;
    const std::string good = dir.file("good.cdx");
    {
        auto f = CdxFile::create(good, {CdxTagDef{"NAME", "NAME", "", false, KeyType::Character, 20},
                                        CdxTagDef{"QTY", "QTY", "", true, KeyType::Numeric, 8}});
        std::mt19937 rng(3);
        for (uint32_t r = 1; r <= 1500; ++r) {
            f->tag(0).insert(charKey("N" + std::to_string(rng() % 300) + std::string(rng() % 9, 'z'), 20), r);
            f->tag(1).insert(dbf::numericKey(double(rng() % 500)), r);
        }
        for (uint32_t r = 1; r <= 1500; r += 3)
            f->tag(1).remove(dbf::numericKey(0), r);
    }
    exercise(good); // the undamaged file passes
    const std::string original = readAll(good);
    const std::string bad = dir.file("bad.cdx");
    std::mt19937 rng(11);
    int errors = 0;
    for (int variant = 0; variant < 300; ++variant) {
        std::string bytes = original;
        if (variant % 5 == 0) {
            bytes.resize(rng() % bytes.size());
        } else {
            int flips = 1 + int(rng() % 4);
            for (int i = 0; i < flips; ++i) {
                // Headers and page headers are where damage bites hardest; aim there often.
                size_t at = rng() % 2 ? rng() % bytes.size() : (rng() % (bytes.size() / 512)) * 512 + rng() % 24;
                if (variant % 7 == 0 && at + 1 < 4096)
                    at = rng() % 24;
                bytes[at] = char(uint8_t(bytes[at]) ^ uint8_t(1u << (rng() % 8)));
            }
        }
        writeAll(bad, bytes);
        try {
            exercise(bad);
        } catch (const dbf::Error &e) {
            ++errors;
            EXPECT_NE(std::string(e.what()).find("bad.cdx"), std::string::npos) << e.what();
        }
    }
    EXPECT_GT(errors, 30); // damage is noticed, not only survived
}

} // namespace

namespace {

// Two tags whose roots point at one page (with different key lengths) must not mix up their pages.
TEST(CdxDamage, PageClaimedByTwoTags)
{
    ScratchDir dir;
    const std::string path = dir.file("two.cdx");
    {
        auto f = CdxFile::create(path, {CdxTagDef{"A", "A", "", false, KeyType::Character, 10},
                                        CdxTagDef{"B", "B", "", false, KeyType::Character, 30}});
        for (uint32_t r = 1; r <= 50; ++r) {
            f->tag(0).insert(charKey("a" + std::to_string(r), 10), r);
            f->tag(1).insert(charKey("b" + std::to_string(r), 30), r);
        }
    }
    std::string bytes = readAll(path);
    std::memcpy(bytes.data() + 3072, bytes.data() + 1536, 4); // B's root := A's root
    writeAll(path, bytes);
    auto f = CdxFile::open(path);
    walk(f->tag(0));
    try {
        walk(f->tag(1));
        ADD_FAILURE() << "a page claimed by two tags went unnoticed";
    } catch (const dbf::Error &e) {
        EXPECT_EQ(e.kind(), dbf::ErrorKind::Damaged) << e.what();
    }
}

} // namespace
