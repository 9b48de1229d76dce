// Browse grid over a table of a million rows: the time to bind the grid to the opened table and
// show its first rows, to go to the bottom, to drag the scroll bar to the middle, and to page
// through it - none of which may read more than the rows shown. Prints one line per step.
// Usage: grid_bench [rows] [folder]   (default 1000000 rows in a temporary folder)
#include "platform/dbf/engine.h"
#include "platform/kit/grid/browse_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <stdexcept>

namespace {

// Returns the milliseconds since the last start or restart and restarts the timer. Each printed
// figure therefore covers only the step since the previous line.
double millis(QElapsedTimer &timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // When no platform is chosen, the offscreen one is used, so the run needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    // The temporary folder is used only when no folder argument is given. It is removed when temp
    // goes out of scope at the end of main.
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    const std::string file = folder.toStdString() + "/GRIDBENCH.DBF";

    QElapsedTimer timer;
    timer.start();
    {
        dbf::Engine engine;
        // If create returns false, no rows are written and no create time is printed. The run then
        // goes on with whatever file the path holds.
        if (engine.create(file,
                          {{"CODIGO", dbf::FieldType::Character, 10},
                           {"DESCR", dbf::FieldType::Character, 50},
                           {"PRECO", dbf::FieldType::Numeric, 14, 2}},
                          {{"GB001", "CODIGO", "", false}, {"GB002", "DESCR", "", true}})) {
            if (!engine.open(file, "GB", dbf::OpenMode::Exclusive))
                throw std::runtime_error("open failed");
            dbf::WorkArea &area = *engine.area("GB");
            char code[16], descr[64];
            for (long i = 1; i <= rows; ++i) {
                if (!area.append())
                    throw std::runtime_error("append failed");
                std::snprintf(code, sizeof code, "%10ld", i);
                // Multiplying by 7919 scatters the descriptions, so DESCR order differs from
                // record order. With 1,000,000 rows, row 1 gets PRODUTO 00007919.
                std::snprintf(descr, sizeof descr, "PRODUTO %08ld", (i * 7919) % rows);
                area.setString("CODIGO", code);
                area.setString("DESCR", descr);
                area.setNumber("PRECO", double(i % 10000) / 100.0);
            }
            area.commit();
            std::printf("create %ld rows: %.0f ms\n", rows, millis(timer));
        }
    }
    timer.restart();

    dbf::Engine engine;
    if (!engine.open(file, "GB", dbf::OpenMode::Shared))
        throw std::runtime_error("open failed");
    dbf::WorkArea &area = *engine.area("GB");
    area.setOrder(2);
    area.goTop();
    std::printf("open: %.1f ms\n", millis(timer));

    // Only the Código getter counts, so reads is the number of rows fetched for drawing, not the
    // number of cells.
    long reads = 0;
    kit::BrowseGrid grid;
    grid.resize(640, 480);
    grid.setColumns({{QStringLiteral("Código"),
                      [&] {
                          ++reads;
                          return QString::fromLatin1(area.getString("CODIGO"));
                      }},
                     {QStringLiteral("Descrição"), [&] { return QString::fromLatin1(area.getString("DESCR")); }}});
    grid.bindWorkArea(&area);
    grid.show();
    // processEvents lets the show and the first paint happen before the timer is read.
    app.processEvents();
    std::printf("bind and show %d rows: %.1f ms (%ld rows read)\n", grid.visibleRows(), millis(timer), reads);
    grid.goBottom();
    std::printf("bottom: %.1f ms (%ld rows read)\n", millis(timer), reads);
    grid.scrollBar()->setSliderPosition(grid.scrollBar()->maximum() / 2);
    // triggerAction applies the new slider position the way a drag would, so the grid reacts to it
    // as it does to a drag.
    grid.scrollBar()->triggerAction(QAbstractSlider::SliderMove);
    std::printf("scroll bar to the middle: %.1f ms (%ld rows read)\n", millis(timer), reads);
    for (int i = 0; i < 100; ++i)
        grid.pageDown();
    std::printf("100 pages down: %.1f ms (%ld rows read)\n", millis(timer), reads);
    for (int i = 0; i < 1000; ++i)
        grid.goDown();
    std::printf("1000 rows down: %.1f ms (%ld rows read)\n", millis(timer), reads);
    grid.goTop();
    std::printf("top: %.1f ms (%ld rows read)\n", millis(timer), reads);
    grid.redraw();
    std::printf("redraw (asks key position and count): %.1f ms (%ld rows read)\n", millis(timer), reads);
    // The last line sets the total rows read against the size of the table.
    std::printf("rows read: %ld of %ld\n", reads, rows);
    return 0;
}
