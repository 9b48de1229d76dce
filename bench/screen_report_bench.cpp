// A small report to the screen: how long from the report's start until its preview is on screen.
//
// Builds the tables with the real layouts in a temporary working folder, puts in three products,
// then runs the stock report to the screen (destination "T") in text mode (the text preview) and
// in graphic mode (the print preview), several times each, and prints the time until the preview
// was shown. The first run of each mode pays what is loaded once per program.
#include "bench/report_bench_folder.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "reports/keys/dispatcher.h"
#include "reports/preview/txt_preview.h"
#include "reports/stock/stock_reports.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

void fillProducts()
{
    core::OPEN_FILES({QStringLiteral("PRO")});
    dbf::WorkArea &pro = core::areaOf("PRO");
    const char *const names[] = {"Martelo de unha 27 mm", "Serrote Profissional", "Trena 5 m"};
    for (int i = 0; i < 3; ++i) {
        if (!pro.append())
            throw std::runtime_error("append failed");
        core::setFieldStr(pro, "PRO_Codigo", QString::number(i + 1).rightJustified(10, u' '));
        core::setFieldStr(pro, "PRO_Desc", QString::fromUtf8(names[i]));
        core::setFieldStr(pro, "PRO_Unid", QStringLiteral("UN"));
        core::setFieldStr(pro, "PRO_AI", QStringLiteral("A"));
        pro.setNumber("PRO_Quant", 10 + i);
        pro.setNumber("PRO_PCusto", 12.5 + i);
        pro.setNumber("PRO_PVenda", 17.5 + i);
        pro.commit();
    }
    pro.unlock();
    core::engine().close("PRO");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    ReportBenchFolder folder;
    fillProducts();
    reports::stock::registerStockReports();
    std::printf("program ready after %.3f s\n", sinceStart.elapsed() / 1000.0);

    QElapsedTimer timer;
    double shownAfter = 0;
    reports::TTxtPreview::setShownHook([&](reports::TTxtPreview &preview) {
        shownAfter = timer.nsecsElapsed() / 1e9;
        preview.close();
    });
    // The preview runs this once it is on screen with its first page drawn.
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &) { shownAfter = timer.nsecsElapsed() / 1e9; });

    const QString key = QStringLiteral("Itens Estoque Custo I Desc");
    std::printf("%-34s %5s %10s\n", "stock report, 3 products, to screen", "run", "seconds");
    for (const char *mode : {"T", "G"}) {
        core::amb().AMB_TG = QString::fromLatin1(mode);
        for (int run = 1; run <= 5; ++run) {
            shownAfter = -1;
            timer.restart();
            reports::RELATORIOS(QStringLiteral("T"), key);
            std::printf("%-34s %5d %10.3f\n", *mode == 'T' ? "text preview" : "graphic preview", run, shownAfter);
            std::fflush(stdout);
        }
    }
    reports::TTxtPreview::setShownHook({});
    kit::PagePrinter::setPreviewSeam({});
    return 0;
}
