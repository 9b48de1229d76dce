// A report long enough to wait for, to the screen in both print modes: its wait box says how far
// it is while the application stays alive, and is gone when the preview opens; the graphic
// preview opens at the top of page 1; a text report whose file cannot be written is not shown.
// The wait box's half second is taken away (ProgressBox::setTiming), so a small report stands for
// a long one.
#include "stock_report_fixture.h"

#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/progress_box.h"
#include "reports/preview/txt_preview.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <deque>
#include <string>

using namespace stock_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kKey = u"Itens Estoque Custo I Desc"_s;

class LongReport : public StockReports {
  protected:
    void SetUp() override
    {
        StockReports::SetUp();
        static std::deque<std::string> texts; // the Product rows point into these
        std::vector<Product> products;
        for (int i = 1; i <= 130; ++i) {
            const std::string &code = texts.emplace_back(std::to_string(i));
            const std::string &desc = texts.emplace_back("Produto " + std::to_string(1000 + i));
            products.push_back({code.c_str(), desc.c_str(), "UN", "000001", "", 5, 1, 2, 0, 0});
        }
        addProducts(products);
        core::engine().closeAll();
    }
    void TearDown() override
    {
        kit::ProgressBox::setTiming(500, 100);
        kit::ProgressBox::setObserver({});
        kit::PagePrinter::setPreviewSeam({});
        reports::TTxtPreview::setShownHook({});
        StockReports::TearDown();
    }

    // A wait box of the program's is on screen.
    static bool waitBoxShown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == u"Gerando Previsão..."_s)
                return true;
        return false;
    }
};

} // namespace

TEST_F(LongReport, ItsWaitBoxCountsThePagesKeepsTheApplicationAliveAndGoesBeforeThePreview)
{
    for (const char *mode : {"T", "G"}) {
        SCOPED_TRACE(mode);
        core::amb().AMB_TG = QString::fromLatin1(mode);
        kit::ProgressBox::setTiming(0, 0);
        QStringList counts;
        bool modal = true;
        kit::ProgressBox::setObserver([&](kit::ProgressBox &box) {
            counts.append(box.countLine());
            modal = modal && QApplication::activeModalWidget() == box.window() &&
                    box.window()->windowTitle() == u"Gerando Previsão..."_s;
        });
        int ticks = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(0);
        int ticksBeforePreview = -1;
        bool boxAtPreview = true;
        int pages = 0;
        const auto atPreview = [&](int pageCount) {
            ticksBeforePreview = ticks;
            boxAtPreview = waitBoxShown();
            pages = pageCount;
        };
        reports::TTxtPreview::setShownHook([&](reports::TTxtPreview &preview) {
            atPreview(preview.pageCount());
            preview.close();
        });
        kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) { atPreview(preview.pageCount()); });

        ASSERT_TRUE(reports::RELATORIOS(u"T"_s, kKey));
        ASSERT_GE(pages, 3);
        EXPECT_TRUE(modal) << "the box is modal: no other window takes input meanwhile";
        for (int page = 1; page <= pages; ++page)
            EXPECT_TRUE(counts.contains(u"Página %1"_s.arg(page))) << counts.join(u", "_s).toStdString();
        EXPECT_GT(ticksBeforePreview, 0) << "timers and paints go on while the report runs";
        EXPECT_FALSE(boxAtPreview);
        EXPECT_FALSE(waitBoxShown());
    }
}

TEST_F(LongReport, AReportShorterThanHalfASecondShowsNoBox)
{
    core::amb().AMB_TG = u"G"_s;
    kit::ProgressBox::setTiming(60000, 100);
    bool shown = false;
    kit::ProgressBox::setObserver([&](kit::ProgressBox &) { shown = true; });
    kit::PagePrinter::setPreviewSeam([](kit::PagePreview &) {});
    ASSERT_TRUE(reports::RELATORIOS(u"T"_s, kKey));
    EXPECT_FALSE(shown);
}

TEST_F(LongReport, TheGraphicPreviewOpensAtTheTopOfPageOne)
{
    core::amb().AMB_TG = u"G"_s;
    bool seen = false;
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        seen = true;
        QScrollArea *area = preview.scrollArea();
        EXPECT_EQ(preview.currentPage(), 1);
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        // The paper's top edge, with the firm's line, the title and the column headers below it, is in view.
        EXPECT_GE(preview.pageWidget()->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
        EXPECT_EQ(preview.pagesDrawn(), 1) << "only the page shown is drawn";
    });
    ASSERT_TRUE(reports::RELATORIOS(u"T"_s, kKey));
    EXPECT_TRUE(seen);
}

TEST_F(LongReport, AScreenReportWhoseFileCannotBeWrittenIsNotShown)
{
    core::amb().AMB_TG = u"T"_s;
    ASSERT_TRUE(QDir().mkdir(u"REL.TXT"_s)); // the report file's name is taken by a folder
    bool shown = false;
    reports::TTxtPreview::setShownHook([&](reports::TTxtPreview &preview) {
        shown = true;
        preview.close();
    });
    ASSERT_TRUE(reports::RELATORIOS(u"T"_s, kKey));
    EXPECT_FALSE(shown);
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Stop);
    EXPECT_TRUE(seam.boxes[0].text.startsWith(u"O arquivo do relatório não pôde ser gravado."_s))
        << seam.boxes[0].text.toStdString();
    QDir().rmdir(u"REL.TXT"_s);
}
