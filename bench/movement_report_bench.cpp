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
#include "bench/report_bench_folder.h"
#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "movement_reports/movement_reports.h"
#include "platform/kit/seam.h"
#include "reports/keys/dispatcher.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <random>
#include <string>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kProducts = 5000, kGroups = 40, kSuppliers = 300, kSupplierGroups = 20, kExitTypes = 30;

std::string code6(int n) { return QString::number(n).rightJustified(6, u'0').toStdString(); }
std::string code10(int n) { return QString::number(n).rightJustified(10, u' ').toStdString(); }

// Rows of one table, opened exclusively, committed once at the end.
template <class Fill> void fillTable(const QString &folder, const char *alias, const char *file, int rows, Fill fill)
{
    if (!core::engine().open(QDir(folder).filePath(QLatin1String(file)).toStdString(), alias, dbf::OpenMode::Exclusive))
        throw std::runtime_error("open failed");
    dbf::WorkArea &area = core::areaOf(alias);
    for (int i = 1; i <= rows; ++i) {
        if (!area.append())
            throw std::runtime_error("append failed");
        fill(area, i);
    }
    area.commit();
    core::engine().close(alias);
}

void fillData(const QString &folder, int movements)
{
    std::mt19937 rng(20261214);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char *const words[] = {"Parafuso", "Porca", "Arruela", "Tomada", "Fita",  "Cola",
                                        "Martelo",  "Lixa",  "Prego",   "Cabo",   "Tinta", "Registro"};
    fillTable(folder, "GRP", "GRP00.DBF", kGroups, [&](dbf::WorkArea &a, int i) {
        a.setString("GRP_Codigo", code6(i));
        a.setString("GRP_Desc", "Grupo de produtos " + std::to_string(i));
    });
    fillTable(folder, "GRF", "GRF00.DBF", kSupplierGroups, [&](dbf::WorkArea &a, int i) {
        a.setString("GRF_Codigo", code6(i));
        a.setString("GRF_Desc", "Grupo de fornecedores " + std::to_string(i));
    });
    fillTable(folder, "TIS", "TIS00.DBF", kExitTypes, [&](dbf::WorkArea &a, int i) {
        a.setString("TIS_Codigo", code6(i));
        a.setString("TIS_Desc", "Tipo de saida " + std::to_string(i));
    });
    fillTable(folder, "FOR", "FOR00.DBF", kSuppliers, [&](dbf::WorkArea &a, int i) {
        a.setString("FOR_Codigo", code6(i));
        a.setString("FOR_Razao", "Fornecedor " + std::to_string(i) + " Ltda");
        a.setString("FOR_CODGRU", code6(1 + pick(kSupplierGroups)));
    });
    fillTable(folder, "PRO", "PRO00.DBF", kProducts, [&](dbf::WorkArea &a, int i) {
        a.setString("PRO_Codigo", code10(i));
        a.setString("PRO_Desc", std::string(words[pick(12)]) + " " + words[pick(12)] + " " + std::to_string(i));
        a.setString("PRO_CodGRU", code6(1 + pick(kGroups + 2))); // a few groups are not registered
        a.setString("PRO_AI", "A");
    });
    const QDate first(2024, 1, 1);
    const int days = int(first.daysTo(QDate(2026, 12, 31))) + 1;
    fillTable(folder, "MMC", "MMC00.DBF", movements, [&](dbf::WorkArea &a, int i) {
        const QDate day = first.addDays(qint64(i - 1) * days / movements);
        const int kind = pick(100);
        const char *operation = kind < 40 ? "E" : kind < 85 ? "S" : kind < 92 ? "T" : "R";
        const bool entry = operation[0] == 'E' || operation[0] == 'T';
        a.setNumber("MMC_Codint", i);
        a.setString("MMC_CodPro", code10(1 + pick(kProducts)));
        a.setString("MMC_Doc", "DOC-" + std::to_string(i));
        a.setString("MMC_Oper", operation);
        a.setNumber("MMC_Quant", 1 + pick(200));
        a.setDate("MMC_Data", day.toString(QStringLiteral("yyyyMMdd")).toStdString());
        a.setNumber("MMC_Valor", pick(10000000) / 1000.0);
        if (entry)
            a.setString("MMC_CodFor", code6(1 + pick(kSuppliers)));
        else
            a.setString("MMC_CodTIS", code6(1 + pick(kExitTypes)));
    });
}

// The peak resident set is restarted before each report (Linux: clear_refs 5), so each line shows
// what that report needed, not what filling the tables did.
void restartPeakMemory()
{
    malloc_trim(0); // what earlier steps freed goes back to the system first
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A figure of /proc/self/status in MB ("VmHWM:" peak, "VmRSS:" now, "RssAnon:", "RssFile:").
double memoryMb(const char *figure)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(figure))
            return line.mid(qsizetype(std::strlen(figure))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The highest anonymous and file-backed resident memory while it runs, looked at every 10 ms.
class MemorySampler {
  public:
    MemorySampler()
        : thread_([this] {
              while (!stop_) {
                  sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~MemorySampler() { finish(); }
    void finish()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        sample();
    }
    double heapMb() const { return heap_; }
    double mappedMb() const { return mapped_; }

  private:
    void sample()
    {
        heap_ = std::max(heap_, memoryMb("RssAnon:"));
        mapped_ = std::max(mapped_, memoryMb("RssFile:"));
    }
    std::atomic<bool> stop_{false};
    double heap_ = 0, mapped_ = 0;
    std::thread thread_;
};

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
    fillData(dir.path(), movements);
    std::printf("data: %d movements over three years, %d products, %d suppliers: %.2f s\n", movements, kProducts,
                kSuppliers, timer.elapsed() / 1000.0);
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
        restartPeakMemory();
        const double before = memoryMb("VmRSS:");
        const std::clock_t cpu = std::clock();
        MemorySampler sampler;
        timer.restart();
        reports::RELATORIOS(QStringLiteral("X"), QString::fromUtf16(r.key), params);
        const double seconds = timer.elapsed() / 1000.0;
        sampler.finish();
        const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        const double peak = memoryMb("VmHWM:");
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
    kit::installSeam(nullptr);
    core::engine().closeAll();
    return 0;
}
