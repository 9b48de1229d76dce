// Qt's model tester watches the browse grid's model through a whole life: bound empty, filled,
// moved through every key, shrunk by a smaller window, rebound to fewer rows and to none, columns
// replaced. Any inconsistency between what the model says and the signals it sends is a warning
// of the tester, and the test fails on it.
#include "grid_fake_source.h"

#include "platform/kit/grid/browse_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

using kit_test::FakeRows;

QStringList &testerWarnings()
{
    static QStringList warnings;
    return warnings;
}

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        testerWarnings() << text;
}

QList<kit::GridColumn> columns(FakeRows *&source, int count)
{
    QList<kit::GridColumn> out;
    for (int c = 0; c < count; ++c)
        out.append({QStringLiteral("Coluna %1").arg(c),
                    [&source, c] { return QStringLiteral("%1/%2").arg(source ? source->recno() : 0).arg(c); }});
    return out;
}

} // namespace

TEST(BrowseModelTester, EveryChangeOfRowsColumnsAndBindingKeepsTheModelConsistent)
{
    static int argc = 1;
    static char name[] = "test_kit";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);

    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *grid = new kit::BrowseGrid;
    layout->addWidget(grid);
    form.resize(400, 300);
    FakeRows *source = nullptr;
    grid->setColumns(columns(source, 2));
    form.show();
    QApplication::processEvents();

    testerWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    {
        QAbstractItemModelTester tester(grid->view()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        auto bind = [&](uint64_t rows) {
            auto fake = std::make_unique<FakeRows>(rows);
            source = fake.get();
            grid->setSource(std::move(fake));
            QApplication::processEvents();
        };
        bind(0);
        bind(100);
        for (auto step :
             {&kit::BrowseGrid::goDown, &kit::BrowseGrid::pageDown, &kit::BrowseGrid::goBottom, &kit::BrowseGrid::goUp,
              &kit::BrowseGrid::pageUp, &kit::BrowseGrid::goTop, &kit::BrowseGrid::redraw})
            (grid->*step)();
        QTest::keyClick(grid->view(), Qt::Key_End);
        form.resize(400, 120); // fewer rows fit
        QApplication::processEvents();
        form.resize(400, 500); // more rows fit
        QApplication::processEvents();
        bind(3);
        grid->goBottom();
        grid->setColumns(columns(source, 4));
        grid->setColumnHidden(1, true);
        grid->setColumns(columns(source, 1));
        bind(1);
        grid->setSource(nullptr);
        source = nullptr;
        QApplication::processEvents();
        bind(50);
        grid->pageDown();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(testerWarnings().isEmpty()) << testerWarnings().join(u'\n').toStdString();
    EXPECT_GT(grid->rowCount(), 0);
}
