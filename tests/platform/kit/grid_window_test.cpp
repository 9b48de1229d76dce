// The row window of the browse grid over a fake row source: which rows it shows, where the cursor
// stands, where it leaves the source, and that it walks only near the shown rows.
#include "grid_fake_source.h"

#include "platform/kit/grid/row_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit_test::FakeRows;

class RowWindowTest : public ::testing::Test {
  protected:
    // The reader puts the source's record number in the first cell, so each row shows where the
    // source stood when that row was read; the argument is ignored.
    void use(FakeRows &rows, int capacity)
    {
        source = &rows;
        window.setSource(&rows);
        window.setCapacity(capacity);
        window.setReader([this](uint64_t) {
            ++reads;
            kit::GridRow row;
            row.cells << QString::number(source->recno());
            return row;
        });
    }
    std::vector<uint32_t> shown() const
    {
        std::vector<uint32_t> r;
        for (const kit::GridRow &row : window.rows())
            r.push_back(row.recno);
        return r;
    }
    // A cell equal to its row's record number shows that row was read with the source on it;
    // consecutive key positions show no row was skipped or repeated.
    void expectConsistent() const
    {
        ASSERT_FALSE(window.rows().isEmpty());
        EXPECT_EQ(source->recno(), window.current()->recno) << "the source stands on the cursor row";
        for (int i = 1; i < window.rows().size(); ++i)
            EXPECT_EQ(window.rows()[i].keyPosition, window.rows()[i - 1].keyPosition + 1);
        for (const kit::GridRow &row : window.rows())
            EXPECT_EQ(row.cells.value(0), QString::number(row.recno));
    }

    kit::RowWindow window;
    FakeRows *source = nullptr;
    int reads = 0;
};

TEST_F(RowWindowTest, MovesAlongAndScrollsAtTheEdges)
{
    FakeRows rows(10);
    // Four lines over ten rows.
    use(rows, 4);
    window.top();
    EXPECT_EQ(shown(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(window.cursor(), 0);
    EXPECT_FALSE(window.up());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window.down());
    EXPECT_EQ(window.cursor(), 3);
    // Down on the last line scrolls the window by one and keeps the cursor there.
    EXPECT_TRUE(window.down());
    EXPECT_EQ(shown(), (std::vector<uint32_t>{2, 3, 4, 5}));
    EXPECT_EQ(window.cursor(), 3);
    expectConsistent();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(window.up());
    EXPECT_EQ(shown(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(window.cursor(), 0);
    expectConsistent();

    window.bottom();
    EXPECT_EQ(shown(), (std::vector<uint32_t>{7, 8, 9, 10}));
    EXPECT_EQ(window.cursor(), 3);
    EXPECT_FALSE(window.down());
    EXPECT_EQ(window.current()->keyPosition, 10u);
    expectConsistent();

    // Page up moves by the window's four lines: from record 10 to record 6.
    window.pageUp();
    EXPECT_EQ(window.current()->recno, 6u);
    window.pageUp();
    window.pageUp();
    // The next two pages would go past row 1 and stop there.
    EXPECT_EQ(window.current()->recno, 1u) << "page up stops at the first row";
    expectConsistent();
    // From record 1, one page of four lines lands on record 5.
    window.pageDown();
    EXPECT_EQ(window.current()->recno, 5u);
    expectConsistent();
}

TEST_F(RowWindowTest, ReloadShowsTheSourceRowOnTheCursorLine)
{
    FakeRows rows(10);
    use(rows, 4);
    window.top();
    window.down();
    window.down();    // cursor on line 2
    rows.setIndex(5); // a search moved the table to record 6
    window.reload();
    EXPECT_EQ(shown(), (std::vector<uint32_t>{4, 5, 6, 7}));
    EXPECT_EQ(window.cursor(), 2);
    expectConsistent();

    rows.setIndex(9); // the last row: the window fills from above
    window.reload();
    EXPECT_EQ(shown(), (std::vector<uint32_t>{7, 8, 9, 10}));
    EXPECT_EQ(window.cursor(), 3);
    expectConsistent();

    rows.setIndex(0);
    window.reload();
    EXPECT_EQ(shown(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(window.cursor(), 0);
}

TEST_F(RowWindowTest, ShortAndEmptyOrders)
{
    FakeRows three(3);
    use(three, 10);
    window.bottom();
    EXPECT_EQ(shown(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(window.cursor(), 2);
    // Shrinking the window keeps the cursor row and drops lines from the top.
    window.setCapacity(2);
    EXPECT_EQ(shown(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(window.current()->recno, 3u) << "a smaller window keeps the cursor row";

    FakeRows none(0);
    use(none, 5);
    window.top();
    EXPECT_TRUE(window.rows().isEmpty());
    // With no rows there is no current row, and every move below must leave the window empty.
    EXPECT_EQ(window.current(), nullptr);
    EXPECT_FALSE(window.down());
    EXPECT_FALSE(window.up());
    window.pageDown();
    window.goToKeyPosition(3);
    window.reload();
    EXPECT_TRUE(window.rows().isEmpty());
}

TEST_F(RowWindowTest, AMillionRowsAreBrowsedWithoutWalkingThemAll)
{
    FakeRows rows(1'000'000);
    use(rows, 20);
    window.top();
    window.bottom();
    EXPECT_EQ(window.current()->recno, 1'000'000u);
    // The bottom window of 20 lines starts at 1,000,000 − 20 + 1 = 999,981.
    EXPECT_EQ(window.rows().first().keyPosition, 999'981u);
    // 999,000 lies 1,000 rows from the bottom and 999,000 from the top, so the walk starts at the
    // bottom.
    window.goToKeyPosition(999'000); // from the bottom, not from the top
    EXPECT_EQ(window.current()->keyPosition, 999'000u);
    // 400,000 lies 400,000 rows from the top against 600,000 from the bottom.
    window.goToKeyPosition(400'000); // from the top
    EXPECT_EQ(window.current()->keyPosition, 400'000u);
    // Only 50 rows from the cursor row, so the walk starts there.
    window.goToKeyPosition(400'050); // from the cursor row
    EXPECT_EQ(window.current()->keyPosition, 400'050u);
    for (int i = 0; i < 30; ++i)
        window.down();
    window.pageDown();
    expectConsistent();
    EXPECT_LT(reads, 200) << "only the shown rows are read";
    EXPECT_EQ(rows.positionCalls, 0) << "positions are counted along the walks";
    EXPECT_EQ(rows.countCalls, 1) << "asked once, at the bottom";
    EXPECT_LT(rows.walked, 1'000'000u) << "the shortest walks: " << rows.walked;
    // The walk from the top plus the short walks from the bottom and the cursor stay within
    // 402,000 rows.
    EXPECT_LT(rows.walked, 400'000u + 2'000u);
}

} // namespace
