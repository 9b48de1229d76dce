// Rows of a table held exclusive are read through the process's own copies (a block ahead, recent
// rows): every way of moving reads the row as it is now, after this process's own writes, cuts
// and rollbacks too.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {{"CODIGO", FieldType::Character, 8}, {"OBS", FieldType::Character, 200}};

std::string code(uint32_t r) { return std::to_string(10000000 + r); }

// A held table of n committed rows, CODIGO = code(recno).
WorkArea &heldTable(Engine &e, const dbftest::TempDir &dir, uint32_t n)
{
    const std::string path = dir.file("H.DBF");
    EXPECT_TRUE(e.create(path, kFields, {{"COD", "CODIGO", "", false}}));
    EXPECT_TRUE(e.open(path, "H", OpenMode::Exclusive));
    WorkArea &t = *e.area("H");
    for (uint32_t r = 1; r <= n; ++r) {
        EXPECT_TRUE(t.append());
        t.setString("CODIGO", code(r));
    }
    t.commit();
    return t;
}

} // namespace

TEST(HeldReads, EveryWayOfMovingReadsTheRightRow)
{
    dbftest::TempDir dir;
    Engine e;
    const uint32_t n = 3000; // several windows' worth
    WorkArea &t = heldTable(e, dir, n);
    std::mt19937 rng(5);
    std::vector<uint32_t> jumps;
    for (int i = 0; i < 500; ++i)
        jumps.push_back(1 + rng() % n);
    struct Walk {
        const char *name;
        std::vector<uint32_t> rows;
    };
    std::vector<Walk> walks = {
        {"forward", {}}, {"backward", {}}, {"jumps", jumps}, {"to and fro", {}}, {"runs", {}}};
    for (uint32_t r = 1; r <= n; ++r) {
        walks[0].rows.push_back(r);
        walks[1].rows.push_back(n + 1 - r);
    }
    for (uint32_t r = 100; r < 400; r += 1)
        walks[3].rows.insert(walks[3].rows.end(), {r, r + 700, r - 50, r + 1});
    // runs of rows here and there (a tag over rows filled in its order), some up to the last row
    for (uint32_t k = 0; k < 60; ++k) {
        const uint32_t first = k % 7 == 6 ? n - k % 5 : 1 + (k * 577) % (n - 40);
        for (uint32_t r = first; r <= std::min(n, first + 4 + k % 30); ++r)
            walks[4].rows.push_back(r);
    }
    for (const Walk &w : walks)
        for (uint32_t r : w.rows) {
            t.goTo(r);
            ASSERT_EQ(t.getString("CODIGO"), code(r)) << w.name << " row " << r;
        }
    // through the skips of both orders as well
    for (int order : {0, 1}) {
        t.setOrder(order);
        uint32_t r = 0;
        for (t.goTop(); !t.eof(); t.skip())
            ASSERT_EQ(t.getString("CODIGO"), code(++r)) << "order " << order;
        EXPECT_EQ(r, n);
        for (t.goBottom(); !t.bof(); t.skip(-1))
            ASSERT_EQ(t.getString("CODIGO"), code(r--)) << "order " << order;
        EXPECT_EQ(r, 0u);
    }
}

TEST(HeldReads, OwnWritesCutsAndRollbacksAreSeenAtOnce)
{
    dbftest::TempDir dir;
    Engine e;
    WorkArea &t = heldTable(e, dir, 2000);
    for (uint32_t r = 10; r <= 20; ++r) { // the window now holds rows around these
        t.goTo(r);
        ASSERT_EQ(t.getString("CODIGO"), code(r));
    }
    // a row inside the window, rewritten
    t.goTo(15);
    t.setString("CODIGO", "CHANGED");
    t.commit();
    t.goTo(16);
    t.goTo(15);
    EXPECT_EQ(t.getString("CODIGO"), "CHANGED ");

    // rows kept from jumps, rewritten, then jumped to again
    for (uint32_t r : {1000u, 1500u, 1000u, 1500u})
        t.goTo(r);
    t.goTo(1000);
    t.setString("CODIGO", "JUMPED");
    t.commit();
    for (uint32_t r : {1500u, 1000u}) {
        t.goTo(r);
        EXPECT_EQ(t.getString("CODIGO"), r == 1000 ? "JUMPED  " : code(r));
    }

    // a unit rolled back puts the row back under the window
    t.goTo(15);
    {
        WorkUnit unit(e);
        t.goTo(16);
        t.setString("CODIGO", "UNDONE");
        t.commit();
        t.goTo(16);
        EXPECT_EQ(t.getString("CODIGO"), "UNDONE  ");
    } // abandoned
    t.goTo(17);
    t.goTo(16);
    EXPECT_EQ(t.getString("CODIGO"), code(16));

    // a pack moves rows to other places: the rows read at those places are the moved ones
    t.goTo(3);
    t.deleteRecord();
    t.commit();
    t.goTo(13);
    t.goTo(14); // the window holds 14 and 15
    t.pack();
    t.goTo(14);
    EXPECT_EQ(t.getString("CODIGO"), "CHANGED ");

    // a zap, and new rows at the numbers read before
    t.goTo(2);
    t.goTo(3);
    t.zap();
    for (uint32_t r = 1; r <= 30; ++r) {
        ASSERT_TRUE(t.append());
        t.setString("CODIGO", "NEW" + std::to_string(r));
    }
    t.commit();
    for (uint32_t r : {3u, 4u, 1u, 30u}) {
        t.goTo(r);
        ASSERT_EQ(t.getString("CODIGO"), ("NEW" + std::to_string(r)).append(8 - 3 - std::to_string(r).size(), ' '));
    }
}
