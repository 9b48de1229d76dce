// Long walks over a tag: the leaves a walk has left behind are let go, so the page cache stays
// small, and the walk reads every entry still, whatever changes meanwhile.
#include "platform/dbf/cdx/store.h"
#include "platform/dbf/cdx/tree.h"
#include "tests/platform/dbf/cdx/cdx_test_util.h"

#include <gtest/gtest.h>

#include <set>

using namespace dbf;
using namespace cdxtest;

namespace {

std::string key(uint32_t i) { return charKey("K" + std::to_string(1000000 + i * 7), 20); }

std::set<Entry> fill(const std::string &path, uint32_t n)
{
    std::set<Entry> model;
    auto f = CdxFile::create(path, {CdxTagDef{"T", "X", "", false, KeyType::Character, 20}});
    for (uint32_t i = 1; i <= n; ++i) {
        f->tag(0).insert(key(i), i);
        model.insert({key(i), i});
    }
    f->flush();
    return model;
}

size_t cachedBytes(CdxTag &t) { return t.tree().store().cachedBytes(); }

} // namespace

TEST(CdxWalk, ALongWalkKeepsFewPagesAndAShortOneKeepsThemAll)
{
    ScratchDir dir;
    const std::string path = dir.file("w.cdx");
    const std::set<Entry> model = fill(path, 20000);
    const std::vector<Entry> expected(model.begin(), model.end());

    auto walked = CdxFile::open(path);
    EXPECT_EQ(walk(walked->tag(0)), expected);
    EXPECT_EQ(walkBack(walked->tag(0)), expected);
    const size_t afterWalks = cachedBytes(walked->tag(0));

    // a browse going to and fro over the same pages, then seeks all over: every leaf stays
    auto browsed = CdxFile::open(path);
    CdxTag &b = browsed->tag(0);
    auto c = b.first();
    for (int turn = 0; turn < 4; ++turn) {
        for (int i = 0; i < 600; ++i)
            ASSERT_TRUE(c.next());
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(c.prev());
    }
    for (uint32_t i = 1; i <= 20000; i += 5)
        ASSERT_TRUE(b.seek(key(i)).valid());
    const size_t everyPage = cachedBytes(b);

    EXPECT_LT(afterWalks * 8, everyPage) << afterWalks << " bytes after the walks, " << everyPage << " with every page";
}

TEST(CdxWalk, EntriesAddedAndRemovedDuringAWalkAreSeenAsAtEachStep)
{
    ScratchDir dir;
    const std::string path = dir.file("w.cdx");
    std::set<Entry> model = fill(path, 6000);
    auto f = CdxFile::open(path);
    CdxTag &t = f->tag(0);
    // Beside an entry of the fill: its key with a last byte above or below the blank.
    auto beside = [](std::string_view k, bool after) {
        std::string b(k);
        b.back() = after ? 'a' : '\x1f';
        return b;
    };
    uint32_t extra = 0;
    for (bool forward : {true, false}) {
        std::vector<Entry> seen;
        std::set<Entry> taken;
        const uint32_t passStart = extra;
        auto c = forward ? t.first() : t.last();
        for (int step = 0; c.valid(); ++step) {
            seen.emplace_back(std::string(c.key()), c.recno());
            if (step % 250 == 100 && c.recno() <= 6000) {
                // one entry just ahead of the walk (700000 on), one just behind (800000 on), and
                // one further ahead taken away
                const Entry ahead{beside(c.key(), forward), 700000 + extra};
                const Entry behind{beside(c.key(), !forward), 800000 + extra};
                ++extra;
                t.insert(ahead.first, ahead.second);
                t.insert(behind.first, behind.second);
                model.insert(ahead);
                model.insert(behind);
                auto gone = forward ? std::next(model.find(ahead), 40) : std::prev(model.find(ahead), 40);
                ASSERT_TRUE(t.remove(gone->first, gone->second));
                taken.insert(*gone);
                model.erase(gone);
            }
            forward ? c.next() : c.prev();
        }
        if (!forward)
            std::reverse(seen.begin(), seen.end());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        const std::set<Entry> seenSet(seen.begin(), seen.end());
        for (const Entry &e : model) {
            const bool behind = e.second >= 800000 + passStart && e.second < 800000 + extra;
            EXPECT_EQ(seenSet.count(e), behind ? 0u : 1u) << e.first << " " << e.second;
        }
        for (const Entry &e : taken)
            EXPECT_EQ(seenSet.count(e), 0u) << e.first << " " << e.second;
        const std::vector<Entry> expected(model.begin(), model.end());
        EXPECT_EQ(walk(t), expected);
        EXPECT_EQ(walkBack(t), expected);
    }
}
