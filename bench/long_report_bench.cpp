// A long report to the screen: the movements by date over a year of many movements.
//
//   long_report_bench [--rows N] [--data DIR] [--modes text,graphic,pdf] [--repeat N]
//
// Builds the tables with the real layouts in a temporary working folder, puts in N movements
// (default 305,000, about 5,750 pages) in 2025 (bench/movement_bench_data.h), then runs the
// movements by date ("Mov.Estq.Datas I") for the year to the screen in text mode (the text
// preview) and in graphic mode (the page printer's preview), then to a PDF file (text mode), and
// prints one line per mode:
//   <mode> seconds=<until the preview shows page 1> pages=<pages> peak_mb=<peak resident memory
//   during the report and its preview> (<before it>)
//   pdf seconds=<until the file is written> pages=<report pages> peak_mb=... file_mb=<its size>
// With --data, the tables as filled are also copied to DIR, to open them in the program; --modes
// runs only the modes it names. --repeat N then runs the movements by product group to the
// screen N times more in each preview mode asked for, as a user opening and closing the same
// preview, and prints the memory left after each run once the preview has closed:
//   repeat <mode> run=<n> rss_mb=<resident memory> heap_mb=<in use in the main thread's arena>
// Memory a run keeps shows as rss_mb growing from run to run; heap_mb growing with it would be
// blocks still allocated.
#include "bench/bench_memory.h"
#include "bench/movement_bench_data.h"
#include "bench/report_bench_folder.h"
#include "core/settings/settings.h"
#include "movement_reports/movement_reports.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "reports/keys/dispatcher.h"
#include "reports/layer/report_layer.h"
#include "reports/preview/txt_preview.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    int movements = 305000;
    int repeats = 0;
    const char *data = nullptr;
    QStringList modes{u"text"_s, u"graphic"_s, u"pdf"_s};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0)
            movements = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--data") == 0)
            data = argv[i + 1];
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeats = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--modes") == 0)
            modes = QString::fromLocal8Bit(argv[i + 1]).split(u',');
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
    // The preview modes asked for: the setting that picks each, its name in --modes and in the output.
    struct Preview {
        const char *setting;
        QString option;
        const char *name;
    };
    std::vector<Preview> previews;
    for (const Preview &p : {Preview{"T", u"text"_s, "text_preview"}, Preview{"G", u"graphic"_s, "graphic_preview"}})
        if (modes.contains(p.option))
            previews.push_back(p);
    for (const Run &run : runs)
        for (const Preview &preview : previews) {
            core::amb().AMB_TG = QString::fromLatin1(preview.setting);
            bench::restartPeakMemory();
            const double before = bench::memoryMb("VmRSS:");
            shownAfter = -1;
            pages = 0;
            timer.restart();
            reports::RELATORIOS(QStringLiteral("T"), QString::fromUtf16(run.key), {start, end});
            std::printf("%s %s seconds=%.3f pages=%d peak_mb=%.0f (%.0f before it)\n", run.name, preview.name,
                        shownAfter, pages, bench::memoryMb("VmHWM:"), before);
            std::fflush(stdout);
        }
    // The same reports to a PDF file, which is always made from the text-mode pages.
    const QString pdf = folder.dir.filePath(u"bench.pdf"_s);
    folder.seam.nextFile = pdf;
    for (const Run &run : modes.contains(u"pdf"_s) ? std::span(runs) : std::span<const Run>()) {
        QFile::remove(pdf);
        bench::restartPeakMemory();
        const double before = bench::memoryMb("VmRSS:");
        timer.restart();
        reports::RELATORIOS(QStringLiteral("P"), QString::fromUtf16(run.key), {start, end});
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double peak = bench::memoryMb("VmHWM:");
        // The report's pages are the form feeds of the text the PDF was made from.
        pages = 0;
        QFile text(reports::reportPdfTextFile());
        if (text.open(QIODevice::ReadOnly))
            while (!text.atEnd())
                pages += int(text.read(1 << 16).count('\f'));
        std::printf("%s pdf seconds=%.3f pages=%d peak_mb=%.0f (%.0f before it) file_mb=%.1f\n", run.name, seconds,
                    pages, peak, before, QFileInfo(pdf).size() / 1048576.0);
        std::fflush(stdout);
    }
    for (const Preview &preview : previews) {
        core::amb().AMB_TG = QString::fromLatin1(preview.setting);
        for (int run = 1; run <= repeats; ++run) {
            reports::RELATORIOS(QStringLiteral("T"), QString::fromUtf16(runs[1].key), {start, end});
            // What the event loop does once the preview is gone, before the user's next step.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            std::printf("repeat %s run=%d rss_mb=%.1f heap_mb=%.1f\n", preview.name, run, bench::memoryMb("VmRSS:"),
                        double(mallinfo2().uordblks) / 1048576.0);
            std::fflush(stdout);
        }
    }
    reports::TTxtPreview::setShownHook({});
    kit::PagePrinter::setPreviewSeam({});
    return 0;
}
