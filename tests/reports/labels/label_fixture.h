// The label-screen tests: a fresh data folder (every table created, the label-sheet models in
// CBA) with a few products and their barcodes, the label queue read back after the screen has
// closed, and the printer dialog answered with a PDF file at a chosen resolution, by a print system
// that answers and has no printer.
#pragma once

#include "../stock/stock_report_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"
#include "reports/labels/label_queue.h"

#include <QDir>

#include <optional>

namespace labels_test {

struct LabelProduct {
    const char *code;
    const char *desc;
    const char *barcode;
    double price;
    const char *active = "A";
};

// 7891000100103 and 5901234123457 are good EAN-13 codes; the others are not.
inline const LabelProduct kProducts[] = {
    {"1", "Parafuso sextavado", "7891000100103", 12.5}, {"2", "Porca borboleta", "5901234123457", 3.99},
    {"3", "Arruela lisa", "789100010010", 1},        // 12 digits
    {"4", "Bucha de nylon", "7891000100104", 1},     // wrong check digit
    {"5", "Prego sem cabeca", "789100010010A", 1},   // a letter
    {"6", "Rebite antigo", "4006381333931", 2, "I"}, // inactive
};

class LabelScreen : public stock_report_test::StockReports {
  public:
    void SetUp() override
    {
        StockReports::SetUp();
        {
            testdata::Rows pro("PRO");
            for (const LabelProduct &p : kProducts)
                pro.add(testdata::product(p.code)
                            .text("PRO_Desc", p.desc)
                            .text("PRO_CodBar", p.barcode)
                            .text("PRO_AI", p.active)
                            .number("PRO_PVenda", p.price));
        }
        core::engine().closeAll();
        kit::PagePrinter::setPreviewSeam([](kit::PagePreview &) {});
        kit::PagePrinter::setFallbackPdfFolder(folder.path(QStringLiteral("pdf")));
        // A print system that answers and has no printer: its dialog offers a PDF file.
        kit::setPrintServiceSeam([] { return kit::PrintService{kit::PrintService::NoPrinter, {}}; });
    }
    void TearDown() override
    {
        kit::setPrinterDialogSeam({});
        kit::setCurrentPrinter({});
        kit::PagePrinter::setPreviewSeam({});
        kit::PagePrinter::setFallbackPdfFolder({});
        kit::setPrintServiceSeam({});
        StockReports::TearDown();
    }

    // The box that says the labels went into the PDF file at path.
    static QString writtenToFile(const QString &path)
    {
        return QStringLiteral("O relatório foi gravado no arquivo ") + QDir::toNativeSeparators(path);
    }

    // The printer dialog answers with this PDF file at dpi, or is cancelled.
    static void answerPrinterDialog(std::optional<kit::PrinterChoice> choice)
    {
        kit::setPrinterDialogSeam([choice] { return choice; });
    }

    struct QueueRow {
        int number;
        reports::labels::QueuedLabel label;
    };
    // The queue as stored, oldest first, with each row's number.
    static std::vector<QueueRow> storedQueue()
    {
        core::OPEN_FILES({QStringLiteral("ETI")});
        dbf::WorkArea &eti = core::areaOf("ETI");
        eti.setOrder(1);
        std::vector<QueueRow> rows;
        const QList<reports::labels::QueuedLabel> labels = reports::labels::queuedLabels();
        eti.goTop();
        for (const auto &label : labels) {
            rows.push_back({int(eti.getNumber("ETI_CODINT")), label});
            eti.skip();
        }
        core::engine().closeAll();
        return rows;
    }

    static void queue(const char *code, const char *desc, const char *barcode, int quantity, double price)
    {
        core::OPEN_FILES({QStringLiteral("ETI")});
        reports::labels::queueLabel({QString::fromUtf8(code).rightJustified(10, u' '), QString::fromUtf8(desc),
                                     QString::fromUtf8(barcode), quantity, price});
        core::engine().closeAll();
    }

    static double storedMargin(int model, const char *field)
    {
        core::OPEN_FILES({QStringLiteral("CBA")});
        dbf::WorkArea &cba = core::areaOf("CBA");
        cba.setOrder(1);
        const double value = cba.seek(double(model)) ? cba.getNumber(field) : -1;
        core::engine().closeAll();
        return value;
    }
};

} // namespace labels_test
