// Labels printed through a real print system (the test's own CUPS scheduler), in each of the
// users' locales: they leave the queue only when the print system accepted the job, and exactly
// those that reach the printer's device leave it; a queue that takes no jobs, a printer deleted
// since it was chosen and a stopped scheduler each give a box with the print system's reason and
// leave the queue as it was, with no PDF file written in its place; a sheet on a paper or in an
// orientation it does not fit is refused before anything is printed. No spool file is left
// behind either way. Rows with no label to print go with the printed ones, taking none of them.
#include "label_fixture.h"

#include "reports/labels/label_print.h"
#include "reports/labels/label_texts.h"
#include "tests/support/pdf_pages.h"

#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/testing/script.h"

#include "tests/support/cups_scheduler.h"
#include "tests/support/print_system_words.h"
#include "tests/support/user_locale.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

using namespace reports::labels;
using namespace labels_test;
using namespace Qt::Literals::StringLiterals;
namespace kt = kit::testing;

namespace {

const QString kQueue = u"Etiquetas"_s;

using testdata::pdfPages;

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LabelsThroughCups : public LabelScreen, public ::testing::WithParamInterface<const char *> {
  public:
    void SetUp() override
    {
        LabelScreen::SetUp();
        kit::setPrintServiceSeam({}); // the scheduler itself answers
        ASSERT_TRUE(locale.active()) << GetParam();
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        // Spool files go under the test's own temporary folder, where the test can look for them.
        previousTmp_ = qgetenv("TMPDIR");
        QDir().mkpath(folder.path(u"tmp"_s));
        qputenv("TMPDIR", folder.path(u"tmp"_s).toLocal8Bit());
        answerPrinterDialog(onItsPaper());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", previousTmp_);
        LabelScreen::TearDown();
    }

    // The queue on A4, in the orientation of the label sheets.
    static kit::PrinterChoice onItsPaper()
    {
        kit::PrinterChoice chosen{kQueue, {}, 300};
        chosen.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                    QPageLayout::Millimeter);
        return chosen;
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
    QStringList pdfsWritten() const { return QDir(folder.path(u"pdf"_s)).entryList({u"*.pdf"_s}, QDir::Files); }

    static QString refusalBox(const QString &problem)
    {
        return QString::fromUtf16(texts::kImpressaoFalhou) + u'\n' + problem;
    }
    testsupport::PrintSystemWords says() const { return testsupport::printSystemWords(GetParam()); }

    // The barcodes that decode in the label places of model 1 on the pages the printer received
    // (A4 whose printable area starts 5 mm in, 0.72 / 0.9 cm margins, 6.6 x 3.1 cm labels), each
    // place read on its own from the pages drawn at 300 dpi.
    QStringList labelsPrinted() const
    {
        constexpr int kDpi = 300;
        const QString pages = folder.path(u"impresso"_s);
        runTool(u"pdftoppm"_s, {u"-r"_s, QString::number(kDpi), u"-gray"_s, u"-png"_s, cups.deviceFile(kQueue), pages});
        QStringList places;
        const QStringList drawn = QDir(folder.path(QString())).entryList({u"impresso*.png"_s}, QDir::Files);
        for (const QString &name : drawn) {
            const QImage page(folder.path(name));
            const double mm = kDpi / 25.4;
            for (int row = 1; row <= 9; ++row)
                for (int column = 1; column <= 3; ++column) {
                    const QRectF cell((5 + 7.2 + 66 * (column - 1)) * mm, (5 + 9 + 31 * (row - 1)) * mm, 66 * mm,
                                      31 * mm);
                    const QString place = folder.path(u"%1-%2-%3.png"_s.arg(name).arg(row).arg(column));
                    page.copy(cell.toRect()).save(place);
                    places.append(place);
                }
        }
        return runTool(u"zbarimg"_s, QStringList{u"-q"_s, u"--raw"_s} + places).split(u'\n', Qt::SkipEmptyParts);
    }

    testsupport::UserLocale locale{GetParam()};
    testsupport::CupsScheduler cups;

  private:
    QByteArray previousTmp_;
};

} // namespace

TEST_P(LabelsThroughCups, AnAcceptedJobTakesOffTheQueueExactlyTheLabelsThatReachThePrinter)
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
    QStringList codes = labelsPrinted();
    codes.sort();
    EXPECT_EQ(codes.join(u' ').toStdString(),
              (QStringList(8, u"5901234123457"_s) + QStringList(20, u"7891000100103"_s)).join(u' ').toStdString());
    EXPECT_EQ(cups.newestJob(kQueue).value(u"job-name"_s), QString::fromUtf16(texts::kDocumentName));
    EXPECT_EQ(spoolLeft(), QStringList());
}

TEST_P(LabelsThroughCups, ARefusedJobIsToldWithTheReasonAndKeepsTheQueue)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::CupsScheduler &)> happen;
        QString problem;
    };
    const Case cases[] = {
        {"queue taking no jobs", [](auto &c) { ASSERT_TRUE(c.rejectJobs(kQueue)); },
         kit::jobRefused(kQueue, says().notAcceptingJobs(kQueue))},
        {"printer deleted since it was chosen", [](auto &c) { ASSERT_TRUE(c.removeQueue(kQueue)); },
         kit::jobRefused(kQueue, says().noSuchPrinter)},
        {"scheduler stopped", [](auto &c) { c.stop(); }, kit::printServiceSilent(says().schedulerGone)},
    };
    queue("1", "Parafuso sextavado", "7891000100103", 30, 12.5);
    const auto before = storedQueue();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.happen(cups);
        {
            kt::Script script;
            script.box(kit::BoxKind::Alert, refusalBox(c.problem), u"Informação"_s);
            EXPECT_EQ(print(), PrintResult::Failed);
            EXPECT_TRUE(script.done());
        }
        const auto after = storedQueue();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[0].label.quantity, 30);
        EXPECT_EQ(spoolLeft(), QStringList());
        EXPECT_EQ(pdfsWritten(), QStringList());
        EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue)));
    }
}

// A4 in landscape, or a paper smaller than the sheet: the labels would land off their places.
TEST_P(LabelsThroughCups, ASheetOnAPaperItDoesNotFitIsRefusedAndKeepsTheQueue)
{
    queue("1", "Parafuso sextavado", "7891000100103", 3, 12.5);
    for (const auto &[size, orientation] :
         {std::pair{QPageSize::A4, QPageLayout::Landscape}, std::pair{QPageSize::A5, QPageLayout::Portrait}}) {
        kit::PrinterChoice chosen{kQueue, {}, 300};
        chosen.layout = QPageLayout(QPageSize(size), orientation, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        answerPrinterDialog(chosen);
        const QString paper = kit::paperName(chosen.layout);
        SCOPED_TRACE(paper.toStdString());
        {
            kt::Script script;
            script.box(kit::BoxKind::Alert, QString::fromUtf16(texts::kFolhaNaoCabe).arg(paper), u"Informação"_s);
            EXPECT_EQ(print(), PrintResult::PaperTooSmall);
            EXPECT_TRUE(script.done());
        }
        ASSERT_EQ(storedQueue().size(), 1u);
        EXPECT_EQ(storedQueue()[0].label.quantity, 3);
        EXPECT_TRUE(cups.jobs(kQueue).isEmpty());
    }
    // The sheet's own paper prints it.
    answerPrinterDialog(onItsPaper());
    kt::Script script;
    EXPECT_EQ(print(), PrintResult::Sent);
    EXPECT_TRUE(storedQueue().empty());
}

TEST_P(LabelsThroughCups, RowsWithNoLabelPrintNothingAndLeaveWithThePrintedOnes)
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
    EXPECT_EQ(labelsPrinted().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Locales, LabelsThroughCups, ::testing::ValuesIn(testsupport::kUserLocales),
                         [](const auto &info) { return std::string(info.param).substr(0, 1) == "p" ? "pt_BR" : "C"; });
