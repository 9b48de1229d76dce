// A long report to the screen: the movements by date over a year of many movements.
//
//   long_report_bench [--rows N] [--data DIR]
//
// Builds the tables with the real layouts in a temporary working folder, puts in N movements
// (default 305,000, about 5,750 pages) in 2025 (bench/movement_bench_data.h), then runs the
// movements by date ("Mov.Estq.Datas I") for the year to the screen in text mode (the text
// preview) and in graphic mode (the page printer's preview), and prints one line per mode:
//   <mode> seconds=<until the preview shows page 1> pages=<pages> peak_mb=<peak resident memory
//   during the report and its preview> (<before it>)
// With --data, the tables as filled are also copied to DIR, to open them in the program.
#include "bench/bench_memory.h"
#include "bench/movement_bench_data.h"
#include "bench/report_bench_folder.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "movement_reports/movement_reports.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/seam.h"
#include "reports/keys/dispatcher.h"
#include "reports/preview/txt_preview.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    int movements = 305000;
    const char *data = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0)
            movements = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--data") == 0)
            data = argv[i + 1];
    }
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    ReportBenchFolder folder;
    const QDate start(2025, 1, 1), end(2025, 12, 31);
    bench::fillMovementData(folder.dir.path(), movements, start, end);
    std::printf("data: %d movements in 2025: %.2f s\n", movements, timer.elapsed() / 1000.0);
    if (data) {
        const QDir from(folder.dir.path()), to(QString::fromLocal8Bit(data));
        for (const QString &file : from.entryList({u"*.DBF"_s, u"*.CDX"_s}, QDir::Files)) {
            QFile::remove(to.filePath(file));
            QFile::copy(from.filePath(file), to.filePath(file));
        }
    }
    std::fflush(stdout);
    movement_reports::registerMovementReports();

    double shownAfter = 0;
    int pages = 0;
    reports::TTxtPreview::setShownHook([&](reports::TTxtPreview &preview) {
        shownAfter = timer.nsecsElapsed() / 1e9;
        pages = preview.pageCount();
        preview.close();
    });
    // The preview runs this once it is on screen with its first page drawn.
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        shownAfter = timer.nsecsElapsed() / 1e9;
        pages = preview.pageCount();
    });

    struct Run {
        const char *name;
        const char16_t *key;
    };
    const Run runs[] = {{"by_date", u"Mov.Estq.Datas I"}, {"by_product_group", u"Mov.Estq.Geral Grupos I"}};
    for (const Run &run : runs)
        for (const char *mode : {"T", "G"}) {
            core::amb().AMB_TG = QString::fromLatin1(mode);
            bench::restartPeakMemory();
            const double before = bench::memoryMb("VmRSS:");
            shownAfter = -1;
            pages = 0;
            timer.restart();
            reports::RELATORIOS(QStringLiteral("T"), QString::fromUtf16(run.key), {start, end});
            std::printf("%s %s seconds=%.3f pages=%d peak_mb=%.0f (%.0f before it)\n", run.name,
                        *mode == 'T' ? "text_preview" : "graphic_preview", shownAfter, pages, bench::memoryMb("VmHWM:"),
                        before);
            std::fflush(stdout);
        }
    reports::TTxtPreview::setShownHook({});
    kit::PagePrinter::setPreviewSeam({});
    kit::installSeam(nullptr);
    core::engine().closeAll();
    return 0;
}
