// Labels printed through a real print system (the test's own CUPS scheduler): they leave the queue
// only when the print system accepted the job, whose pages then reach the printer's device; a
// queue that takes no jobs, a printer deleted since it was chosen and a stopped scheduler each
// give a box with the print system's reason and leave the queue as it was. No spool file is left
// behind either way. Rows with no label to print go with the printed ones, taking none of them.
#include "label_fixture.h"

#include "reports/labels/label_print.h"
#include "reports/labels/label_texts.h"
#include "tests/support/pdf_pages.h"

#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/testing/script.h"

#include "tests/support/cups_scheduler.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

using namespace reports::labels;
using namespace labels_test;
using namespace Qt::Literals::StringLiterals;
namespace kt = kit::testing;

namespace {

const QString kQueue = u"Etiquetas"_s;

// lp's own words, as the user reads them.
QString lpSays(const QString &words) { return u"lp: "_s + words; }

using testdata::pdfPages;

class LabelsThroughCups : public LabelScreen {
  public:
    void SetUp() override
    {
        LabelScreen::SetUp();
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        // Spool files go under the test's own temporary folder, where the test can look for them.
        previousTmp_ = qgetenv("TMPDIR");
        QDir().mkpath(folder.path(u"tmp"_s));
        qputenv("TMPDIR", folder.path(u"tmp"_s).toLocal8Bit());
        answerPrinterDialog(kit::PrinterChoice{kQueue, {}, 300});
    }
    void TearDown() override
    {
        qputenv("TMPDIR", previousTmp_);
        LabelScreen::TearDown();
    }

    // IMPRIMIRCODBAR("I") on model 1 from the first place, as the screen calls it.
    static PrintResult print()
    {
        core::OPEN_FILES({u"CBA"_s, u"ETI"_s});
        const PrintResult result = IMPRIMIRCODBAR(u"I"_s, LabelRun{1, 9, 3, 0.72, 0.9, 1, 1});
        core::engine().closeAll();
        return result;
    }

    QStringList spoolLeft() const
    {
        return QDir(folder.path(u"tmp"_s)).entryList({u"tavrelo-impressao-*"_s}, QDir::AllEntries);
    }

    static QString refusalBox(const QString &reason)
    {
        return QString::fromUtf16(texts::kImpressaoFalhou) + u'\n' + kit::jobRefused(kQueue, reason);
    }

    testsupport::CupsScheduler cups;

  private:
    QByteArray previousTmp_;
};

} // namespace

TEST_F(LabelsThroughCups, AnAcceptedJobReachesThePrinterAndEmptiesTheQueue)
{
    queue("1", "Parafuso sextavado", "7891000100103", 20, 12.5);
    queue("2", "Porca borboleta", "5901234123457", 8, 3.99); // 28 labels: a sheet and one label
    kt::Script script;
    EXPECT_EQ(print(), PrintResult::Sent);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(storedQueue().empty());
    const QByteArray printed = cups.waitForOutput(kQueue);
    ASSERT_TRUE(printed.startsWith("%PDF")) << cups.log().toStdString();
    EXPECT_EQ(pdfPages(cups.deviceFile(kQueue)), 2);
    EXPECT_EQ(spoolLeft(), QStringList());
}

TEST_F(LabelsThroughCups, ARefusedJobIsToldWithTheReasonAndKeepsTheQueue)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::CupsScheduler &)> happen;
        QString reason; // lp's own words
    };
    const Case cases[] = {
        {"queue taking no jobs", [](auto &c) { ASSERT_TRUE(c.rejectJobs(kQueue)); },
         lpSays(u"Destination \"Etiquetas\" is not accepting jobs."_s)},
        {"printer deleted since it was chosen", [](auto &c) { ASSERT_TRUE(c.removeQueue(kQueue)); },
         lpSays(u"Error - The printer or class does not exist."_s)},
        {"scheduler stopped", [](auto &c) { c.stop(); }, lpSays(u"Error - The printer or class does not exist."_s)},
    };
    queue("1", "Parafuso sextavado", "7891000100103", 30, 12.5);
    const auto before = storedQueue();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.happen(cups);
        {
            kt::Script script;
            script.box(kit::BoxKind::Alert, refusalBox(c.reason), u"Informação"_s);
            EXPECT_EQ(print(), PrintResult::Failed);
            EXPECT_TRUE(script.done());
        }
        const auto after = storedQueue();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[0].label.quantity, 30);
        EXPECT_EQ(spoolLeft(), QStringList());
        EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue)));
    }
}

TEST_F(LabelsThroughCups, RowsWithNoLabelPrintNothingAndLeaveWithThePrintedOnes)
{
    queue("1", "Parafuso sextavado", "7891000100103", 0, 12.5);
    queue("2", "Porca borboleta", "5901234123457", 1, 3.99);
    queue("1", "Parafuso sextavado", "7891000100103", -2, 12.5);
    queue("2", "Porca borboleta", "5901234123457", 2, 3.99);
    {
        kt::Script script;
        EXPECT_EQ(print(), PrintResult::Sent);
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(storedQueue().empty()) << "every printed label left, and the empty rows with them";
    ASSERT_FALSE(cups.waitForOutput(kQueue).isEmpty());
    EXPECT_EQ(pdfPages(cups.deviceFile(kQueue)), 1);
}
