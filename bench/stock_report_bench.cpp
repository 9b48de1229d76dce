// The stock and minimum-stock reports over a data folder of many products, each to a PDF file.
//
// Builds the tables with the real layouts (CRIA_ARQUIVOS) in a temporary working folder, puts in
// 50 product groups and N products (default 50,000; first argument), then runs one variant of each
// of the fifteen report procedures through the dispatcher to PDF and prints how long each took, its
// pages and the PDF's size.
#include "bench/report_bench_folder.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "reports/keys/dispatcher.h"
#include "reports/stock/stock_reports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace {

// Writes 50 product groups and `products` products, committing row by row, then unlocking and
// closing each table before the reports run. The fixed seed gives the same products on every run
// with the same count.
void fillTables(int products)
{
    static const char *const words[] = {"Parafuso", "Porca",   "Arruela", "Tomada",   "Fita",     "Cola",
                                        "Martelo",  "Serrote", "Lixa",    "Prego",    "Cabo",     "Disjuntor",
                                        "Tinta",    "Pincel",  "Rolo",    "Torneira", "Registro", "Joelho"};
    std::mt19937 rng(20261214);
    // pick(n) gives 0 to n-1.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    core::OPEN_FILES({QStringLiteral("GRP")});
    dbf::WorkArea &grp = core::areaOf("GRP");
    for (int g = 1; g <= 50; ++g) {
        if (!grp.append())
            throw std::runtime_error("append failed");
        // Group codes run "000001" to "000050".
        core::setFieldStr(grp, "GRP_Codigo", QString::number(g).rightJustified(6, u'0'));
        core::setFieldStr(grp, "GRP_Desc", QStringLiteral("Grupo de produtos %1").arg(g));
        grp.commit();
    }
    grp.unlock();
    core::engine().close("GRP");

    core::OPEN_FILES({QStringLiteral("PRO")});
    dbf::WorkArea &pro = core::areaOf("PRO");
    for (int i = 1; i <= products; ++i) {
        if (!pro.append())
            throw std::runtime_error("append failed");
        core::setFieldStr(pro, "PRO_Codigo", QString::number(i).rightJustified(10, u' '));
        // Two random words and a number from 0 to 99, such as "Porca Lixa 37 mm": the two-argument
        // arg fills %1 and %2, the next arg fills %3.
        core::setFieldStr(pro, "PRO_Desc",
                          QStringLiteral("%1 %2 %3 mm")
                              .arg(QLatin1String(words[pick(18)]), QLatin1String(words[pick(18)]))
                              .arg(pick(100)));
        core::setFieldStr(pro, "PRO_Unid", QStringLiteral("UN"));
        // A few products name a group that does not exist.
        core::setFieldStr(pro, "PRO_CodGRU", QString::number(1 + pick(52)).rightJustified(6, u'0'));
        // Location is a letter from A to F, a dash and 0 to 39, such as "C-17".
        core::setFieldStr(pro, "PRO_Local", QStringLiteral("%1-%2").arg(QChar(u'A' + pick(6))).arg(pick(40)));
        // About one product in twenty is "I", the rest "A".
        core::setFieldStr(pro, "PRO_AI", pick(20) == 0 ? QStringLiteral("I") : QStringLiteral("A"));
        const int kind = pick(10);
        // Kind 0 gives zero stock, kind 1 gives 0 to -4, and the other eight kinds give a multiple
        // of 0.25 from 0 to 499.75.
        const double quant = kind == 0 ? 0 : kind == 1 ? -pick(5) : pick(2000) / 4.0;
        // Cost runs from 0.01 to about 500.01, and the sale price is 40% above it.
        const double cost = 0.01 + pick(5000000) / 10000.0;
        pro.setNumber("PRO_Quant", quant);
        pro.setNumber("PRO_PCusto", cost);
        pro.setNumber("PRO_PVenda", cost * 1.4);
        // Minimum 0–59 and maximum 60–559, so the maximum is always above the minimum.
        pro.setNumber("PRO_EMin", pick(60));
        pro.setNumber("PRO_EMAX", 60 + pick(500));
        pro.commit();
    }
    pro.unlock();
    core::engine().close("PRO");
}

// Counts page objects as "/Type /Page" followed by a newline, carriage return, '>' or space, so
// "/Type /Pages" is not counted; -1 when the file cannot be opened.
int pagesOf(const QString &pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>") +
               bytes.count("/Type /Page "));
}

} // namespace

int main(int argc, char **argv)
{
    // The first argument is the product count; atoi gives 0 for text that is not a number, leaving
    // no products.
    const int products = argc > 1 ? std::atoi(argv[1]) : 50000;
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    // Made after the QApplication, as the folder requires; it becomes the working directory, and
    // its seam answers the reports' dialogs.
    ReportBenchFolder folder;
    BenchSeam &seam = folder.seam;
    const QTemporaryDir &dir = folder.dir;
    core::amb().AMB_TG = QStringLiteral("T");
    fillTables(products);
    std::printf("data folder: %d products, 50 groups: %.2f s\n", products, timer.elapsed() / 1000.0);

    reports::stock::registerStockReports();
    struct Run {
        const char16_t *key;
        const char *group;
    };
    // The one-group variants use group "000007", which is among the 50 groups written.
    const Run runs[] = {
        {u"Itens Estoque Custo I Desc", nullptr},
        {u"Itens Estoque Custo II Local", nullptr},
        {u"Itens Estoque Custo III Cod", nullptr},
        {u"Itens Estoque Venda I Desc", nullptr},
        {u"Itens Estoque Venda II Cod", nullptr},
        {u"Itens Estoque Venda III Desc", nullptr},
        {u"Itens Estoque I Cod", nullptr},
        {u"Itens Abaixo do Estoque Mínimo I Desc", nullptr},
        {u"Itens Abaixo do Estoque Mínimo II Cod", nullptr},
        {u"Itens Abaixo do Estoque GRP I", nullptr},
        {u"Itens Abaixo do Estoque GRP II", nullptr},
        {u"Itens Abaixo do Estoque Um GRP I", "000007"},
        {u"Itens Estoque GRP Venda I", nullptr},
        {u"Itens Estoque GRP Custo IV", nullptr},
        {u"Itens Estoque um GRP Venda I", "000007"},
        {u"Itens Estoque um GRP Custo IV", "000007"},
    };
    std::printf("%-42s %9s %7s %10s\n", "report (to PDF)", "seconds", "pages", "PDF bytes");
    int n = 0;
    for (const Run &r : runs) {
        // Each report's file dialog gets r1.pdf, r2.pdf and so on, so every PDF stays on disk for
        // its size and pages to be read after the run.
        seam.nextFile = QDir(dir.path()).filePath(QStringLiteral("r%1.pdf").arg(++n));
        const QVariantList params = r.group ? QVariantList{QString::fromLatin1(r.group)} : QVariantList{};
        timer.restart();
        // Destination "P" sends the report to PDF; the time covers the whole dispatcher call,
        // including writing the file.
        reports::RELATORIOS(QStringLiteral("P"), QString::fromUtf16(r.key), params);
        const double seconds = timer.elapsed() / 1000.0;
        std::printf("%-42s %9.3f %7d %10lld\n", QString::fromUtf16(r.key).toLocal8Bit().constData(), seconds,
                    pagesOf(seam.nextFile), static_cast<long long>(QFile(seam.nextFile).size()));
        std::fflush(stdout);
    }
    return 0;
}
