// The browse grid over a real table: a scoped, descending, FOR-filtered order shows the right rows
// in the right order with the right key positions and colours; a long table is browsed to its
// end reading only the rows shown.
#include "platform/kit/grid/browse_grid.h"

#include "platform/dbf/engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

void ensureApp()
{
    // The statics outlive every test because QApplication keeps the argc and argv it is given for
    // as long as it exists; the instance is made only once per process and shared by all tests.
    static int argc = 1;
    static char name[] = "test_kit";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// The row colour handler gives kEven to even key positions and kOdd to odd ones, and the colour
// checks compare backgrounds against these two values.
const QColor kEven(255, 255, 215);
const QColor kOdd(255, 255, 254);

class GridTableTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ensureApp();
        // Every table is written into this temporary directory, so a test cannot run without it.
        ASSERT_TRUE(dir.isValid());
    }

    // Paths point inside the temporary directory, which is removed with the fixture, so tests
    // never see one another's tables.
    std::string path(const char *name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    // Rows "000001".."count": description "ITEM nnnnnn", inactive ("I") every third row. The
    // index is built once over the rows, as a reindex does.
    dbf::WorkArea &makeTable(int count)
    {
        const std::string file = path("ITENS.DBF");
        EXPECT_TRUE(engine.create(file, {{"CODIGO", dbf::FieldType::Character, 6},
                                         {"DESCR", dbf::FieldType::Character, 20},
                                         {"AI", dbf::FieldType::Character, 1}}));
        EXPECT_TRUE(engine.open(file, "ITE", dbf::OpenMode::Exclusive));
        dbf::WorkArea *area = engine.area("ITE");
        for (int i = 1; i <= count; ++i) {
            EXPECT_TRUE(area->append());
            // Zero-padded to six digits, so row 25 gets the code "000025" and the description
            // "ITEM 000025"; the padding makes text order match numeric order.
            const std::string code = QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')).toStdString();
            area->setString("CODIGO", code);
            area->setString("DESCR", "ITEM " + code);
            // Rows 3, 6, 9 … are inactive, so the filter of the second tag leaves them out.
            area->setString("AI", i % 3 == 0 ? "I" : "A");
        }
        // The rows are committed and the table closed before the index is built, then reopened
        // with both tags over all the rows.
        area->commit();
        engine.close("ITE");
        // ITE001 orders by code with no filter; ITE002, which the tests select as order 2, orders
        // by description and keeps only rows whose AI is "A".
        engine.createIndex(file, {{"ITE001", "CODIGO", "", false}, {"ITE002", "DESCR", "AI = \"A\"", true}});
        EXPECT_TRUE(engine.open(file, "ITE", dbf::OpenMode::Exclusive));
        return *engine.area("ITE");
    }

    void showGrid(kit::BrowseGrid &grid, dbf::WorkArea &area)
    {
        grid.resize(300, 220);
        grid.bindWorkArea(&area);
        grid.setColumns({{QStringLiteral("Código"), [&area] { return QString::fromLatin1(area.getString("CODIGO")); }},
                         {QStringLiteral("Descrição"), [this, &area] {
                              // Each description read is counted, so a test can tell how many rows
                              // the grid actually read from the table.
                              ++reads;
                              return QString::fromLatin1(area.getString("DESCR")).trimmed();
                          }}});
        grid.setRowColorHandler([](uint64_t position) {
            return kit::RowColors{Qt::black, position % 2 == 0 ? kEven : kOdd};
        });
        // Setting focus and the fixed size before showing it makes visibleRows depend on the
        // 220-pixel height.
        grid.setSelectedColors({}, {Qt::black, Qt::white});
        grid.show();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    dbf::Engine engine;
    int reads = 0;
};

TEST_F(GridTableTest, ScopedDescendingFilteredOrderInOrderWithColours)
{
    dbf::WorkArea &area = makeTable(30);
    area.goTo(20);
    area.deleteRecord(); // hidden everywhere
    area.setOrder(2);    // descending, active rows only
    // In this descending order the higher description comes first, so the scope runs from row 25
    // down to row 5.
    area.setScope("ITEM 000025", "ITEM 000005");
    area.goTop();

    kit::BrowseGrid grid;
    showGrid(grid, area);
    ASSERT_GE(grid.visibleRows(), 3);
    grid.goTop();
    // 25 down to 5 without multiples of 3 and without 20.
    QStringList expected;
    // Thirteen rows remain: 25, 23, 22, 19, 17, 16, 14, 13, 11, 10, 8, 7, 5.
    for (int i = 25; i >= 5; --i)
        if (i % 3 != 0 && i != 20)
            expected << QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'));
    ASSERT_EQ(area.keyCount(), uint64_t(expected.size()));

    // rowCount is at most the visible rows and never more than the 13 rows in scope, so indexing
    // expected by line stays in range; key positions count from 1.
    for (int line = 0; line < grid.rowCount(); ++line) {
        EXPECT_EQ(grid.cellText(line, 0), expected[line]) << line;
        EXPECT_EQ(grid.keyPosition(line), uint64_t(line + 1));
        if (line > 0) {
            EXPECT_EQ(grid.rowColors(line).background, (line + 1) % 2 == 0 ? kEven : kOdd);
        }
    }
    EXPECT_EQ(QString::fromLatin1(area.getString("CODIGO")), expected[0]) << "the table stands on the cursor row";

    // Walk the whole order row by row: every row once, in order, the table following.
    QStringList walked{grid.cellText(grid.cursorLine(), 0)};
    // Two presses more than needed: the extra ones at the bottom must not move, and the repeated
    // text is not added again, so each row appears once.
    for (int i = 1; i < expected.size() + 3; ++i) {
        grid.goDown();
        if (grid.cellText(grid.cursorLine(), 0) != walked.last())
            walked << grid.cellText(grid.cursorLine(), 0);
        EXPECT_EQ(QString::fromLatin1(area.getString("CODIGO")), walked.last());
        EXPECT_EQ(area.keyPosition(), grid.keyPosition(grid.cursorLine()));
    }
    EXPECT_EQ(walked, expected);

    grid.goBottom();
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0), QStringLiteral("000005"));
    // The last row in scope, record 5, has key position 13, the size of the order.
    EXPECT_EQ(grid.keyPosition(grid.cursorLine()), uint64_t(expected.size()));

    // A search moves the table; the redraw shows the row found under the cursor.
    area.seek("ITEM 000016");
    ASSERT_TRUE(area.found());
    grid.redraw();
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0), QStringLiteral("000016"));
    EXPECT_EQ(grid.keyPosition(grid.cursorLine()), area.keyPosition());
}

TEST_F(GridTableTest, RebindsToAnotherAlias)
{
    dbf::WorkArea &items = makeTable(5);
    const std::string other = path("OUTRA.DBF");
    ASSERT_TRUE(engine.create(other, {{"NOME", dbf::FieldType::Character, 10}}));
    ASSERT_TRUE(engine.open(other, "OUT", dbf::OpenMode::Exclusive));
    dbf::WorkArea &names = *engine.area("OUT");
    items.setOrder(1);
    items.goTop();

    kit::BrowseGrid grid;
    showGrid(grid, items);
    // Order 1 has no filter, so all five rows show, the inactive row 3 included.
    EXPECT_EQ(grid.rowCount(), 5);
    grid.bindWorkArea(&names);
    grid.setColumns({{QStringLiteral("Nome"), [&names] { return QString::fromLatin1(names.getString("NOME")); }}});
    // The columns are replaced along with the binding, since the old ones read the first area.
    EXPECT_EQ(grid.rowCount(), 0) << "an empty table shows no rows";
    // Moves over an empty table must leave the grid with no rows.
    grid.goDown();
    grid.goBottom();
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(GridTableTest, ALongTableIsBrowsedToItsEndReadingOnlyTheShownRows)
{
    constexpr int kRows = 100'000;
    dbf::WorkArea &area = makeTable(kRows);
    area.setOrder(1);
    area.goTop();
    kit::BrowseGrid grid;
    showGrid(grid, area);
    // Reads made while first filling the grid are not counted; only the moves below are.
    reads = 0;
    grid.goBottom();
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0), QStringLiteral("100000"));
    EXPECT_EQ(grid.keyPosition(grid.cursorLine()), uint64_t(kRows));
    grid.pageUp();
    grid.goUp();
    // The scroll bar value is the key position minus one, so 49,999 stands for key position
    // 50,000, row "050000".
    grid.scrollBar()->setSliderPosition(kRows / 2 - 1);
    grid.scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0), QStringLiteral("050000"));
    // Ten screens' worth is far below the 100,000 rows a full walk would read.
    EXPECT_LT(reads, 10 * grid.visibleRows()) << "only the shown rows are read";
}

} // namespace
