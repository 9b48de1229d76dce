// Reports printed through a real print system (the test's own CUPS scheduler), in each of the
// users' locales and both print modes: a job the print system takes reaches the printer's device
// with no box, a text report named by its title; a job it refuses, or a print system that does not
// answer, gives the same box in graphic and text mode, with the print system's reason. A graphic
// report keeps its 58 lines a page on any paper and orientation: every row reaches the paper once,
// printed from the report or from its preview.
#include "report_test_support.h"

#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/printer/printer_choice.h"

#include "tests/support/cups_scheduler.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/print_system_words.h"
#include "tests/support/user_locale.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <tuple>

using namespace reports_test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kQueue = u"Relatorios"_s;
const QString kTitle = u"Relação de Itens â ü º"_s;

class PrintThroughCups {
  protected:
    explicit PrintThroughCups(const char *localeName)
        : locale(localeName), says(testsupport::printSystemWords(localeName))
    {
    }

    void start(const QString &printMode)
    {
        ASSERT_TRUE(locale.active());
        ensureApp();
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        settings.AMB_TG = printMode;
        settings.AMB_IMPRIMIRI = u"N"_s;
        // A graphic report prints on the kit's printer, a text report on its port.
        settings.AMB_PORTA = kQueue;
        kit::setCurrentPrinter({kQueue, {}, 300});
    }

    testsupport::UserLocale locale;
    testsupport::PrintSystemWords says;
    testsupport::CupsScheduler cups;
    ScratchFolder folder;
    RecordingSeam seam;
    core::Settings settings = testSettings();
};

class ReportsThroughCups : public ::testing::TestWithParam<std::tuple<const char *, const char16_t *>>,
                           public PrintThroughCups {
  protected:
    ReportsThroughCups() : PrintThroughCups(std::get<0>(GetParam())) {}
    void SetUp() override { start(QString::fromUtf16(std::get<1>(GetParam()))); }
    void TearDown() override { kit::setCurrentPrinter({}); }

    bool graphic() const { return settings.AMB_TG == u"G"; }

    void expectOneStopBox(const QString &problem)
    {
        ASSERT_EQ(seam.boxes.size(), 1);
        EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Stop);
        EXPECT_EQ(seam.boxes[0].text.toStdString(),
                  (u"Não foi possível imprimir o relatório.\n"_s + problem).toStdString());
        EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue)));
    }
};

// The row numbers of the test report's data lines ("000060 Ação ...") in a PDF's text, each as
// often as it is there.
QMap<int, int> rowsIn(const QString &pdf)
{
    QProcess text;
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    text.waitForFinished(60000);
    static const QRegularExpression row(u"(\\d{6}) Ação"_s);
    QMap<int, int> out;
    for (auto it = row.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); it.hasNext();)
        ++out[it.next().captured(1).toInt()];
    return out;
}

} // namespace

TEST_P(ReportsThroughCups, AnAcceptedReportReachesThePrinterUntold)
{
    ASSERT_TRUE(runTestReport(settings, u"I"_s, 60));
    EXPECT_TRUE(seam.boxes.isEmpty());
    const QByteArray printed = cups.waitForOutput(kQueue);
    if (graphic()) {
        EXPECT_TRUE(printed.startsWith("%PDF")) << cups.log().toStdString();
    } else {
        EXPECT_TRUE(printed.contains("000060 Acao")) << printed.left(200).toStdString();
        EXPECT_EQ(cups.newestJob(kQueue).value(u"job-name"_s), kTitle);
    }
}

TEST_P(ReportsThroughCups, ARefusedReportIsToldWithTheReason)
{
    ASSERT_TRUE(cups.rejectJobs(kQueue));
    EXPECT_FALSE(runTestReport(settings, u"I"_s, 60));
    expectOneStopBox(kit::jobRefused(kQueue, says.notAcceptingJobs(kQueue)));
}

TEST_P(ReportsThroughCups, AStoppedPrintSystemIsToldAsSuch)
{
    cups.stop();
    EXPECT_FALSE(runTestReport(settings, u"I"_s, 60));
    expectOneStopBox(kit::printServiceSilent(says.schedulerGone));
}

INSTANTIATE_TEST_SUITE_P(LocalesAndPrintModes, ReportsThroughCups,
                         ::testing::Combine(::testing::ValuesIn(testsupport::kUserLocales),
                                            ::testing::Values(u"G", u"T")),
                         [](const auto &info) {
                             const std::string locale = std::get<0>(info.param)[0] == 'p' ? "pt_BR" : "C";
                             return locale +
                                    (std::get<1>(info.param) == std::u16string_view(u"G") ? "Graphic" : "Text");
                         });

namespace {

struct Paper {
    const char *name;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    bool fromThePreview = false;
};

class GraphicReportOnPaper : public ::testing::TestWithParam<Paper>, public PrintThroughCups {
  protected:
    GraphicReportOnPaper() : PrintThroughCups(testsupport::kUserLocales[0]) {}
    void SetUp() override
    {
        start(u"G"_s);
        kit::PrinterChoice choice{kQueue, {}, 300};
        choice.layout = QPageLayout(QPageSize(GetParam().size), GetParam().orientation, QMarginsF(5, 5, 5, 5),
                                    QPageLayout::Millimeter);
        kit::setCurrentPrinter(choice);
    }
    void TearDown() override
    {
        kit::setCurrentPrinter({});
        kit::PagePrinter::setPreviewSeam({});
    }
};

} // namespace

// 130 rows: three pages of 58 lines whose rows 48 to 57 would pass the foot of a landscape page.
TEST_P(GraphicReportOnPaper, EveryRowReachesThePaperOnce)
{
    const Paper &paper = GetParam();
    if (paper.fromThePreview)
        kit::PagePrinter::setPreviewSeam([](kit::PagePreview &preview) {
            EXPECT_EQ(preview.pageCount(), 3);
            EXPECT_TRUE(preview.printPages({1, 2, 3}));
        });
    ASSERT_TRUE(runTestReport(settings, paper.fromThePreview ? u"T"_s : u"I"_s, 130));
    EXPECT_TRUE(seam.boxes.isEmpty());
    ASSERT_TRUE(cups.waitForOutput(kQueue).startsWith("%PDF")) << cups.log().toStdString();
    const QString printed = cups.deviceFile(kQueue);
    EXPECT_EQ(testdata::pdfPages(printed), 3) << "58 lines a page";
    const QMap<int, int> rows = rowsIn(printed);
    for (int row = 1; row <= 130; ++row)
        EXPECT_EQ(rows.value(row), 1) << "row " << row;
    EXPECT_EQ(rows.size(), 130);
    EXPECT_EQ(cups.newestJob(kQueue).value(u"media"_s), QPageSize(paper.size).key());
}

INSTANTIATE_TEST_SUITE_P(Papers, GraphicReportOnPaper,
                         ::testing::Values(Paper{"A4Portrait", QPageSize::A4, QPageLayout::Portrait},
                                           Paper{"A4Landscape", QPageSize::A4, QPageLayout::Landscape},
                                           Paper{"LetterPortrait", QPageSize::Letter, QPageLayout::Portrait},
                                           Paper{"A5Portrait", QPageSize::A5, QPageLayout::Portrait},
                                           Paper{"A4LandscapeFromThePreview", QPageSize::A4, QPageLayout::Landscape,
                                                 true}),
                         [](const auto &info) { return std::string(info.param.name); });
