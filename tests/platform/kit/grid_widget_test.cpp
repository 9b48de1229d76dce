// The browse grid widget over a fake row source: columns, row colours by key-position parity,
// selected-row colours with and without the focus, keys, mouse events, the scroll bar and
// rebinding.
#include "grid_fake_source.h"

#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/number_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

using kit_test::FakeRows;

void ensureApp()
{
    // The statics outlive every test because QApplication keeps the argc and argv it is given for
    // as long as it exists; the instance is made only once per process.
    static int argc = 1;
    static char name[] = "test_kit";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Even key positions get kEven and odd ones kOdd through the handler set in SetUp.
const QColor kEven(255, 255, 215);
const QColor kOdd(255, 255, 254);

class BrowseGridTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ensureApp();
        // The line edit below the grid is there so a test can take the focus away from the grid.
        auto *layout = new QVBoxLayout(&form);
        grid = new kit::BrowseGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        form.resize(400, 300);
        // The fake source gives record numbers 1 to 100 in order, so record number and key
        // position are equal here.
        auto rows = std::make_unique<FakeRows>(100);
        source = rows.get();
        grid->setSource(std::move(rows));
        grid->setColumns({
            {QStringLiteral("Código"),
             [this] {
                 ++reads;
                 // Padded to six digits with a space on each side, so record 1 shows as " 000001
                 // ".
                 return QStringLiteral(" %1 ").arg(source->recno(), 6, 10, QChar(u'0'));
             }},
            {QStringLiteral("Descrição"), [this] { return QStringLiteral("Item %1").arg(source->recno()); }},
        });
        grid->setRowColorHandler([](uint64_t position) {
            return kit::RowColors{Qt::black, position % 2 == 0 ? kEven : kOdd};
        });
        // As the colour test shows, the empty first set keeps the palette's highlight while the
        // grid has the focus, and the second set gives a white background when it does not.
        grid->setSelectedColors({}, {Qt::black, Qt::white});
        form.show();
        // Processing events lets the layout size the grid, so visibleRows reflects the 300-pixel
        // form before the first fill.
        QApplication::processEvents();
        grid->goTop();
    }

    // Members are built in order of declaration, so this one makes the QApplication before the
    // form widget below is constructed; SetUp would run too late for that.
    struct AppFirst {
        AppFirst() { ensureApp(); }
    } appFirst;
    QWidget form;
    kit::BrowseGrid *grid = nullptr;
    QLineEdit *other = nullptr;
    FakeRows *source = nullptr;
    int reads = 0;
};

TEST_F(BrowseGridTest, ShowsTheRowsThatFitWithTheirColoursAndColumns)
{
    const int visible = grid->visibleRows();
    // The bounds only hold for the 300-pixel form set in SetUp.
    EXPECT_GT(visible, 2);
    EXPECT_LT(visible, 30);
    EXPECT_EQ(grid->rowCount(), visible);
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral(" 000001 "));
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("Item 3"));
    EXPECT_EQ(grid->view()->model()->headerData(1, Qt::Horizontal), QStringLiteral("Descrição"));
    EXPECT_EQ(grid->keyPosition(2), 3u);

    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid->rowColors(0).background, QColor(Qt::white)) << "selected, no focus";
    EXPECT_EQ(grid->rowColors(1).background, kEven);
    EXPECT_EQ(grid->rowColors(2).background, kOdd);
    EXPECT_EQ(grid->rowColors(1).text, QColor(Qt::black));

    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid->rowColors(0).background, QApplication::palette().color(QPalette::Active, QPalette::Highlight))
        << "selected with focus: the default selection colours";
}

TEST_F(BrowseGridTest, KeysMoveTheCursorAndTheSourceWithIt)
{
    QSignalSpy moved(grid, &kit::BrowseGrid::rowMoved);
    grid->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->cursorLine(), 2);
    EXPECT_EQ(source->recno(), 3u);
    // Each move emits rowMoved once, so two presses give two signals.
    EXPECT_EQ(moved.count(), 2);
    QTest::keyClick(grid->view(), Qt::Key_End);
    EXPECT_EQ(source->recno(), 100u);
    // At the last row the window is filled from above, so the cursor stands on the bottom line.
    EXPECT_EQ(grid->cursorLine(), grid->visibleRows() - 1);
    EXPECT_EQ(grid->scrollBar()->value(), grid->scrollBar()->maximum());
    QTest::keyClick(grid->view(), Qt::Key_Down);
    // End emitted the third signal; Down at the last row moves nothing and emits nothing.
    EXPECT_EQ(moved.count(), 3) << "no move past the last row";
    QTest::keyClick(grid->view(), Qt::Key_Home);
    EXPECT_EQ(source->recno(), 1u);
    EXPECT_EQ(grid->scrollBar()->value(), 0);
    QTest::keyClick(grid->view(), Qt::Key_PageDown);
    // From record 1, Page Down moves one screen, so with 10 visible rows it lands on record 11.
    EXPECT_EQ(source->recno(), uint32_t(1 + grid->visibleRows()));
}

TEST_F(BrowseGridTest, MouseEventsSelectTheRowAndTellTheColumn)
{
    QSignalSpy clicked(grid, &kit::BrowseGrid::clicked);
    QSignalSpy doubleClicked(grid, &kit::BrowseGrid::doubleClicked);
    QSignalSpy rightClicked(grid, &kit::BrowseGrid::rightClicked);
    QTableView *view = grid->view();
    const QRect cell = view->visualRect(view->model()->index(3, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->cursorLine(), 3);
    EXPECT_EQ(source->recno(), 4u);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);

    const QRect first = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, first.center());
    ASSERT_EQ(rightClicked.count(), 1);
    EXPECT_EQ(rightClicked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(source->recno(), 2u);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(source->recno(), 4u);
}

TEST_F(BrowseGridTest, ScrollBarStandsForTheKeyPosition)
{
    QScrollBar *bar = grid->scrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    // One value per key position, 0 to 99 for 100 rows: the value is the key position minus one.
    EXPECT_EQ(bar->maximum(), 99);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(source->recno(), 100u);
    bar->setSliderPosition(49);
    bar->triggerAction(QAbstractSlider::SliderMove);
    // Slider value 49 is key position 50.
    EXPECT_EQ(source->recno(), 50u);
    EXPECT_EQ(bar->value(), 49);
    // A single step moves one row: record 51, value 50.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(source->recno(), 51u);
    EXPECT_EQ(bar->value(), 50);

    // Moving along reads only the rows that come into view, whatever the scroll bar does.
    grid->goTop();
    reads = 0;
    // The first visibleRows − 1 presses only move the cursor down the screen and read nothing;
    // each of the six after them scrolls one new row in and reads it once.
    for (int i = 0; i < grid->visibleRows() + 5; ++i)
        grid->goDown();
    EXPECT_EQ(reads, 6);
    // The cursor ends on key position visibleRows + 6, so the value is one less.
    EXPECT_EQ(bar->value(), grid->visibleRows() + 5);
}

TEST_F(BrowseGridTest, RebindsHidesColumnsAndFollowsResizes)
{
    int descriptionReads = 0;
    // The fourth member of the second column marks it hidden from the start; the third, left
    // empty, is its font.
    QList<kit::GridColumn> columns{
        {QStringLiteral("Código"), [this] { return QString::number(source->recno()); }},
        {QStringLiteral("Obs"),
         [&] {
             ++descriptionReads;
             return QStringLiteral("x");
         },
         {},
         true},
    };
    grid->setColumns(columns);
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    // Its reader has not run, so a hidden column costs no reads.
    EXPECT_EQ(descriptionReads, 0) << "a hidden column is not read";
    grid->setColumnHidden(1, false);
    EXPECT_FALSE(grid->view()->isColumnHidden(1));
    EXPECT_GT(descriptionReads, 0);

    // Descending record numbers, as a descending tag would give.
    auto rows = std::make_unique<FakeRows>(5, [](uint64_t i) { return uint32_t(5 - i); });
    source = rows.get();
    grid->setSource(std::move(rows));
    grid->goTop();
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("5"));
    EXPECT_EQ(grid->cellText(4, 0), QStringLiteral("1"));
    // Five rows give scroll values 0 to 4.
    EXPECT_EQ(grid->scrollBar()->maximum(), 4);

    // A thousand rows are more than any height shows, so after the resize every visible line is
    // filled.
    auto many = std::make_unique<FakeRows>(1000);
    source = many.get();
    grid->setSource(std::move(many));
    const int before = grid->visibleRows();
    form.resize(400, 600);
    QApplication::processEvents();
    EXPECT_GT(grid->visibleRows(), before);
    EXPECT_EQ(grid->rowCount(), grid->visibleRows());
}

TEST_F(BrowseGridTest, AGridBoundEmptyWidensItsColumnsAsRowsAppear)
{
    auto rows = std::make_unique<FakeRows>(0);
    source = rows.get();
    grid->setSource(std::move(rows));
    grid->setColumns({
        {QStringLiteral("Cód"), [this] { return QStringLiteral("%1").arg(source->recno(), 6, 10, QChar(u'0')); }},
        {QStringLiteral("Razão"),
         [this] { return source->recno() == 2 ? QStringLiteral("Ferragens São João Ltda") : QStringLiteral("Loja"); }},
        {QStringLiteral("Cadastro"), [] { return QStringLiteral("14/12/2026"); }},
    });
    QTableView *view = grid->view();
    const QFontMetrics metrics(view->font());
    const int headerOnly = view->columnWidth(1);
    // With no rows, the column is only as wide as its header.
    EXPECT_LT(headerOnly, metrics.horizontalAdvance(QStringLiteral("Ferragens São João Ltda")));

    // Record 1 is now shown; its reason column reads "Loja", so the column need not yet fit the
    // long text.
    source->setCount(1);
    grid->redraw();
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(view->columnWidth(c), metrics.horizontalAdvance(grid->cellText(0, c))) << "column " << c;
    EXPECT_LT(view->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Ferragens São João Ltda")));

    // Record 2 comes into view with the long text, and the column grows to fit it.
    source->setCount(3);
    grid->redraw();
    const int grown = view->columnWidth(1);
    EXPECT_GE(grown, metrics.horizontalAdvance(QStringLiteral("Ferragens São João Ltda")));

    // Moving on to rows with shorter texts does not make the grid jump back.
    source->setIndex(0);
    // Back to a single row with the short text: the column keeps its grown width rather than
    // narrowing.
    source->setCount(1);
    grid->redraw();
    EXPECT_EQ(view->columnWidth(1), grown);
}

TEST_F(BrowseGridTest, AColumnShowsTheWidestValueOfItsMaskWhole)
{
    // The quantities in sight are small; the last row holds the largest the mask shows. The
    // column is wide enough for it from the start, in the column's own font or the grid's.
    const QString quantity = QStringLiteral("@E 99,999,999.999");
    // The "@E" mask gives the widest value with points for thousands and a comma for decimals, as
    // the assertion states.
    const QString widest = kit::widestFormatted(quantity);
    ASSERT_EQ(widest, QStringLiteral("99.999.999,999"));
    QFont big = grid->view()->font();
    big.setPointSize(big.pointSize() + 6);
    // Only record 100, the last row, carries the widest quantity; all the rows seen at first show
    // 24.
    auto value = [this, quantity] { return kit::formatted(source->recno() == 100 ? 99999999.999 : 24, quantity); };
    kit::GridColumn inGridFont{QStringLiteral("Qtd"), value};
    inGridFont.widest = widest;
    kit::GridColumn ownFont{QStringLiteral("Qtd"), value, big};
    ownFont.widest = widest;
    kit::GridColumn description{QStringLiteral("Descrição"), [] { return QStringLiteral("Pá"); }};
    // A column sized by characters is given room for 50 average characters of the grid's font.
    description.characters = 50;
    grid->setColumns({inGridFont, ownFont, description});
    grid->goTop();
    QTableView *view = grid->view();
    // The test allows two focus-frame margins plus one pixel on each side beyond the text itself.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QFontMetrics gridFont(view->font());
    EXPECT_GE(view->columnWidth(0), gridFont.horizontalAdvance(widest) + margins);
    EXPECT_GE(view->columnWidth(1), QFontMetrics(big).horizontalAdvance(widest) + margins);
    EXPECT_GE(view->columnWidth(2), 50 * gridFont.averageCharWidth());
    // Widths are taken while only the small quantities are in sight.
    const int widths[] = {view->columnWidth(0), view->columnWidth(1)};

    grid->goBottom();
    ASSERT_EQ(grid->cellText(grid->cursorLine(), 0), widest);
    // The column was already sized for the widest value, so reaching it changes nothing.
    EXPECT_EQ(view->columnWidth(0), widths[0]) << "the widest value needed no more room";
    EXPECT_EQ(view->columnWidth(1), widths[1]);
}

TEST(BrowseGridTemplate, TakesThePlaceOfTheTemplateItem)
{
    ensureApp();
    QWidget dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *before = new QLineEdit;
    auto *placeholder = new QTableView;
    placeholder->setObjectName(QStringLiteral("id4009"));
    layout->addWidget(before);
    layout->addWidget(placeholder);
    // The grid takes over the placeholder's object name and its slot in the layout.
    kit::BrowseGrid *grid = kit::BrowseGrid::inPlaceOf(placeholder);
    EXPECT_EQ(dialog.findChild<kit::BrowseGrid *>(QStringLiteral("id4009")), grid);
    EXPECT_EQ(layout->indexOf(grid), 1);
    // The placeholder table view is no longer among the dialog's children.
    EXPECT_EQ(dialog.findChildren<QTableView *>().size(), 1) << "only the grid's own view is left";

    QWidget fixed;
    auto *free = new QWidget(&fixed);
    free->setObjectName(QStringLiteral("id4124"));
    free->setGeometry(10, 20, 300, 150);
    // A widget outside any layout: the grid takes its parent and its geometry instead.
    grid = kit::BrowseGrid::inPlaceOf(free);
    EXPECT_EQ(grid->parentWidget(), &fixed);
    EXPECT_EQ(grid->geometry(), QRect(10, 20, 300, 150));
}

} // namespace
