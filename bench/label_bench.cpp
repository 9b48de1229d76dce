// A long label queue printed to a PDF file: how long the print takes and how much memory it needs.
//   label_bench [--labels N] [--model M]
//
// Builds the tables with the real layouts in a temporary working folder, queues N labels (100,000
// by default) of a hundred products, rows of equal quantities, and prints them on sheet model M
// (1 by default) through IMPRIMIRCODBAR with the printer dialog answering a PDF file, with no print
// service: the print system is taken to answer that it has no printer, and the CUPS library is
// pointed at none, so what the machine runs (or not) changes nothing. Prints one
// line: labels=<N> pages=<sheets> seconds=<the whole print, the PDF written> peak_mb=<peak
// resident memory during the print> (<resident memory before it>) pdf_mb=<the file's size>.
#include "bench/bench_memory.h"
#include "bench/report_bench_folder.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/printer/printer_choice.h"
#include "reports/labels/label_print.h"
#include "platform/dbf/workarea.h"
#include "reports/labels/label_queue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void queueLabels(int total)
{
    constexpr int products = 100;
    const char *barcodes[] = {"7891000100103", "5901234123457", "4006381333931"};
    core::OPEN_FILES({QStringLiteral("ETI")});
    for (int i = 0; i < products; ++i) {
        const int quantity = total / products + (i < total % products ? 1 : 0);
        if (quantity > 0)
            reports::labels::queueLabel({QString::number(i + 1).rightJustified(10, u' '),
                                         QStringLiteral("Parafuso sextavado %1 x 40 mm").arg(i + 1),
                                         QString::fromLatin1(barcodes[i % 3]), quantity, 12.5 + i});
    }
    core::engine().closeAll();
}

} // namespace

int main(int argc, char **argv)
{
    int labels = 100'000, model = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--labels") == 0)
            labels = std::stoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--model") == 0)
            model = std::stoi(argv[i + 1]);
    }
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    qputenv("CUPS_SERVER", "/nonexistent/tavrelo-label-bench/cups.sock");
    kit::setPrintServiceSeam([] { return kit::PrintService{kit::PrintService::NoPrinter, {}}; });
    QApplication app(argc, argv);
    ReportBenchFolder folder;
    queueLabels(labels);

    const QString pdf = folder.dir.filePath(QStringLiteral("etiquetas.pdf"));
    kit::setPrinterDialogSeam([&pdf] { return kit::PrinterChoice{{}, pdf, 0}; });
    core::OPEN_FILES({QStringLiteral("CBA"), QStringLiteral("ETI")});
    dbf::WorkArea &cba = core::areaOf("CBA");
    cba.setOrder(1);
    if (!cba.seek(double(model))) {
        std::fprintf(stderr, "no sheet model %d\n", model);
        return 1;
    }
    const reports::labels::LabelRun run{model,
                                        int(cba.getNumber("CBA_Lin")),
                                        int(cba.getNumber("CBA_Col")),
                                        cba.getNumber("CBA_ME"),
                                        cba.getNumber("CBA_MS"),
                                        1,
                                        1};
    const int perSheet = run.rows * run.columns;

    const double before = bench::memoryMb("VmRSS:");
    bench::restartPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const reports::labels::PrintResult result = reports::labels::IMPRIMIRCODBAR(QStringLiteral("I"), run);
    const double seconds = timer.nsecsElapsed() / 1e9;
    core::engine().closeAll();
    kit::setPrinterDialogSeam({});
    if (result != reports::labels::PrintResult::Sent) {
        std::fprintf(stderr, "the labels were not printed\n");
        return 1;
    }
    std::printf("labels=%d model=%d pages=%d seconds=%.2f peak_mb=%.0f (%.0f before it) pdf_mb=%.1f\n", labels, model,
                (labels + perSheet - 1) / perSheet, seconds, bench::memoryMb("VmHWM:"), before,
                QFileInfo(pdf).size() / 1e6);
    return 0;
}
