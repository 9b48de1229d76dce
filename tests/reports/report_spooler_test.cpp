// Reports printed through a real print system (the test's own CUPS scheduler), in both print
// modes: a job the print system takes reaches the printer's device with no box; a job it refuses
// gives the same box in graphic and text mode, with the print system's reason.
#include "report_test_support.h"

#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/printer/printer_choice.h"

#include "tests/support/cups_scheduler.h"

#include <gtest/gtest.h>

using namespace reports_test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kQueue = u"Relatorios"_s;

// lp's own words, as the user reads them.
QString lpSays(const QString &words) { return u"lp: "_s + words; }

class ReportsThroughCups : public ::testing::TestWithParam<const char16_t *> {
  protected:
    void SetUp() override
    {
        ensureApp();
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        settings.AMB_TG = QString::fromUtf16(GetParam());
        settings.AMB_IMPRIMIRI = u"N"_s;
        // A graphic report prints on the kit's printer, a text report on its port.
        settings.AMB_PORTA = kQueue;
        kit::setCurrentPrinter({kQueue, {}, 300});
    }
    void TearDown() override { kit::setCurrentPrinter({}); }

    bool graphic() const { return settings.AMB_TG == u"G"; }

    testsupport::CupsScheduler cups;
    ScratchFolder folder;
    RecordingSeam seam;
    core::Settings settings = testSettings();
};

} // namespace

TEST_P(ReportsThroughCups, AnAcceptedReportReachesThePrinterUntold)
{
    ASSERT_TRUE(runTestReport(settings, u"I"_s, 60));
    EXPECT_TRUE(seam.boxes.isEmpty());
    const QByteArray printed = cups.waitForOutput(kQueue);
    if (graphic())
        EXPECT_TRUE(printed.startsWith("%PDF")) << cups.log().toStdString();
    else
        EXPECT_TRUE(printed.contains("000060 Acao")) << printed.left(200).toStdString();
}

TEST_P(ReportsThroughCups, ARefusedReportIsToldWithTheReason)
{
    ASSERT_TRUE(cups.rejectJobs(kQueue));
    EXPECT_FALSE(runTestReport(settings, u"I"_s, 60));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Stop);
    EXPECT_EQ(seam.boxes[0].text.toStdString(),
              (u"Não foi possível imprimir o relatório.\n"_s +
               kit::jobRefused(kQueue, lpSays(u"Destination \"Relatorios\" is not accepting jobs."_s)))
                  .toStdString());
    EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue)));
}

INSTANTIATE_TEST_SUITE_P(PrintModes, ReportsThroughCups, ::testing::Values(u"G", u"T"),
                         [](const auto &info) { return info.param == std::u16string_view(u"G") ? "Graphic" : "Text"; });
