// The stock-movement reports over a large movement table, each to a text file.
//
//   movement_report_bench [--rows N] [--only NAME] [--keep DIR]
//
// Builds the tables with the real layouts in a temporary working folder and puts in N movements
// (default 1,000,000) over three years, in date order as postings store them: 5,000 products in
// 40 product groups (a few products of unregistered groups), 300 suppliers in 20 supplier groups,
// 30 exit types and the four operations. Then runs, for one year, the by-date report, a
// by-product-group report, a summary by group, a by-supplier report and one product's report
// through the dispatcher to a text file (or only the one named), and prints one line per report:
//   <name> seconds=<x> cpu=<processor seconds> rows=<lines written> peak_mb=<peak resident memory
//   during the report> (<before it>) heap_mb=<peak of its anonymous part> mapped_mb=<peak of its
//   file pages: rows read through the engine's file mapping>
// The last two are sampled every 10 ms, so they may miss a short peak. With --keep, the movement
// table as filled goes to DIR/MMC00.DBF and .CDX, and each report's text and the scratch table it
// left to DIR/<name>.txt, <name>.DBF and <name>.CDX, to compare the files of two builds byte for byte.
#include "bench/bench_memory.h"
#include "bench/movement_bench_data.h"
#include "bench/report_bench_folder.h"
#include "core/settings/settings.h"
#include "movement_reports/movement_reports.h"
#include "reports/keys/dispatcher.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>
#include <stdexcept>

namespace {

qint64 linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    while (!f.atEnd())
        lines += f.read(1 << 20).count('\n');
    return lines;
}

// A copy of `file` as DIR/name, replacing an older one.
void keepCopy(const QString &file, const char *dir, const QString &name)
{
    const QString copy = QDir(QString::fromLocal8Bit(dir)).filePath(name);
    QFile::remove(copy);
    QFile::copy(file, copy);
}

} // namespace

int main(int argc, char **argv)
{
    int movements = 1000000;
    const char *only = nullptr;
    const char *keep = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0)
            movements = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = argv[i + 1];
    }
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    ReportBenchFolder folder;
    BenchSeam &seam = folder.seam;
    const QTemporaryDir &dir = folder.dir;
    core::amb().AMB_TG = QStringLiteral("T");
    core::amb().AMB_RELMOVQ = QStringLiteral("S");
    bench::fillMovementData(dir.path(), movements, QDate(2024, 1, 1), QDate(2026, 12, 31));
    std::printf("data: %d movements over three years, %d products, %d suppliers: %.2f s\n", movements, bench::kProducts,
                bench::kSuppliers, timer.elapsed() / 1000.0);
    std::fflush(stdout);
    if (keep)
        for (const char *file : {"MMC00.DBF", "MMC00.CDX"})
            keepCopy(QDir(dir.path()).filePath(QLatin1String(file)), keep, QLatin1String(file));

    movement_reports::registerMovementReports();
    struct Run {
        const char *name;
        const char16_t *key;
        const char16_t *code;
    };
    const Run runs[] = {
        {"by_date", u"Mov.Estq.Datas I", nullptr},
        {"by_product_group", u"Mov.Estq.Geral Grupos I", nullptr},
        {"summary_by_group", u"Mov.Estq.Resumido Grupos I", nullptr},
        {"by_supplier", u"Mov.Estq.Entradas Fornecedores I", nullptr},
        {"one_product", u"Mov.Estq.Produto I", u"        42"},
    };
    const QDate start(2025, 1, 1), end(2025, 12, 31);
    int n = 0;
    for (const Run &r : runs) {
        if (only && std::strcmp(only, r.name) != 0)
            continue;
        seam.nextFile = QDir(dir.path()).filePath(QStringLiteral("r%1.txt").arg(++n));
        QVariantList params{start, end};
        if (r.code)
            params.append(QString::fromUtf16(r.code));
        bench::restartPeakMemory();
        const double before = bench::memoryMb("VmRSS:");
        const std::clock_t cpu = std::clock();
        bench::MemorySampler sampler;
        timer.restart();
        reports::RELATORIOS(QStringLiteral("X"), QString::fromUtf16(r.key), params);
        const double seconds = timer.elapsed() / 1000.0;
        sampler.finish();
        const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        const double peak = bench::memoryMb("VmHWM:");
        std::printf("%s seconds=%.3f cpu=%.3f rows=%lld peak_mb=%.0f (%.0f before it) heap_mb=%.0f mapped_mb=%.0f\n",
                    r.name, seconds, cpuSeconds, static_cast<long long>(linesOf(seam.nextFile)), peak, before,
                    sampler.heapMb(), sampler.mappedMb());
        std::fflush(stdout);
        if (keep) {
            const QString name = QString::fromLatin1(r.name);
            keepCopy(seam.nextFile, keep, name + QStringLiteral(".txt"));
            keepCopy(QDir(dir.path()).filePath(QStringLiteral("TRE00.DBF")), keep, name + QStringLiteral(".DBF"));
            keepCopy(QDir(dir.path()).filePath(QStringLiteral("TRE00.CDX")), keep, name + QStringLiteral(".CDX"));
        }
    }
    return 0;
}
