// Two opens of one .cdx (two open file descriptions, as two processes would have): the write
// lock excludes, read locks share, and a reader drops its cached pages when the counter moved.
#include "cdx_test_util.h"

using namespace cdxtest;
using dbf::CdxFile;
using dbf::CdxTagDef;
using dbf::KeyType;

TEST(CdxSharing, LocksAndChangeCounter)
{
    ScratchDir dir;
    const std::string path = dir.file("s.cdx");
    auto a = CdxFile::create(path, {CdxTagDef{"K", "K", "", false, KeyType::Character, 12}});
    auto b = CdxFile::open(path);
    a->setLockTimeout(30);
    b->setLockTimeout(30);

    ASSERT_TRUE(b->beginRead());
    EXPECT_TRUE(walk(b->tag(0)).empty()); // b now holds the root page in its cache
    b->endRead();

    ASSERT_TRUE(a->beginWrite());
    EXPECT_FALSE(b->beginRead());
    EXPECT_FALSE(b->beginWrite());
    std::vector<Entry> expected;
    for (uint32_t r = 1; r <= 2000; ++r) {
        a->tag(0).insert(charKey("KEY" + std::to_string(r % 500), 12), r);
        expected.emplace_back(charKey("KEY" + std::to_string(r % 500), 12), r);
    }
    std::sort(expected.begin(), expected.end());
    a->endWrite();

    ASSERT_TRUE(b->beginRead());
    EXPECT_EQ(walk(b->tag(0)), expected);
    EXPECT_FALSE(a->beginWrite()); // readers keep writers out
    ASSERT_TRUE(a->beginRead());   // and share with readers
    a->endRead();
    b->endRead();

    // A write nested in a read upgrades the lock and goes back to shared at its end.
    ASSERT_TRUE(b->beginRead());
    ASSERT_TRUE(b->beginWrite());
    ASSERT_TRUE(b->beginWrite());
    b->tag(0).remove(expected.front().first, expected.front().second);
    b->endWrite();
    EXPECT_FALSE(a->beginRead());
    b->endWrite();
    EXPECT_FALSE(a->beginWrite());
    ASSERT_TRUE(a->beginRead());
    EXPECT_EQ(walk(a->tag(0)), std::vector<Entry>(expected.begin() + 1, expected.end()));
    a->endRead();
    b->endRead();
    ASSERT_TRUE(a->beginWrite());
    a->endWrite();

    // A cursor held across another process's change goes on from its entry.
    auto c = a->tag(0).seek("KEY1");
    ASSERT_TRUE(b->beginWrite());
    b->tag(0).insert(charKey("KEY1", 12), 1);
    b->endWrite();
    ASSERT_TRUE(a->beginRead());
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), charKey("KEY1", 12));
    a->endRead();
}
