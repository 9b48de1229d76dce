// Jobs handed to the print system, the test's own CUPS scheduler, in each of the users' locales:
// the job options of each setting of the printer dialog; a drawn document that reaches the printer
// with every setting as the scheduler holds it and leaves no spool file behind; a job the print
// system refuses, or with no print system answering, told with the print system's own reason in
// the user's language and nothing printed; a document with no printer chosen written to a PDF file
// only when the print system answers that it has no printer; the printer dialog, whose options that
// would drop or shrink pages are not shown for a document printed whole, and which is not shown to
// a print system that does not answer; and the name each job is given. (Every option of the dialog
// reaching the job: printer_dialog_test.cpp.)
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include "tests/platform/kit/printed_pages.h"
#include "tests/support/cups_scheduler.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/print_system_words.h"
#include "tests/support/user_locale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using kittest::printPages;

const QString kQueue = u"Laser"_s;

class PrintSystem : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(locale.active()) << GetParam();
        ASSERT_TRUE(dir.isValid());
        previousTmp_ = qgetenv("TMPDIR");
        QDir().mkpath(tmp());
        qputenv("TMPDIR", tmp().toLocal8Bit());
        kit::PagePrinter::setFallbackPdfFolder(path(u"pdf"_s));
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
    }
    void TearDown() override
    {
        qputenv("TMPDIR", previousTmp_);
        kit::setCurrentPrinter({});
        kit::PagePrinter::setFallbackPdfFolder({});
        kit::PagePrinter::setPreviewSeam({});
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString tmp() const { return path(u"tmp"_s); }
    // The spool folders left in the temporary folder.
    QStringList spoolLeft() const { return QDir(tmp()).entryList({u"tavrelo-impressao-*"_s}, QDir::AllEntries); }
    QStringList pdfsWritten() const { return QDir(path(u"pdf"_s)).entryList({u"*.pdf"_s}, QDir::Files); }
    testsupport::PrintSystemWords says() const { return testsupport::printSystemWords(GetParam()); }

    testsupport::UserLocale locale{GetParam()};
    QTemporaryDir dir;
    testsupport::CupsScheduler cups;

  private:
    QByteArray previousTmp_;
};

// The controls of the printer dialog ("Imprimir") and of its "Propriedades", as their templates
// number them.
constexpr int kPagesGroup = 9509, kPageSet = 9514, kCopiesGroup = 9519, kProperties = 9502, kConfirm = 9540;
constexpr int kLandscape = 9603, kPaperSize = 9601, kPagesPerSheet = 9609, kOk = 9640;

} // namespace

TEST(JobOptions, EachSettingOfTheDialogBecomesItsOwnOption)
{
    using Options = QList<std::pair<QByteArray, QByteArray>>;
    struct Case {
        std::function<void(kit::SpoolOptions &)> set;
        Options options;
    };
    const Case cases[] = {
        {[](auto &) {}, {}},
        {[](auto &o) { o.raw = true; }, {}}, // the document's format, not an option
        {[](auto &o) { o.copies = 2; }, {{"copies", "2"}, {"collate", "false"}}},
        {[](auto &o) {
             o.copies = 3;
             o.collate = true;
             o.pageRanges = u"1-2,4"_s;
             o.sides = u"two-sided-long-edge"_s;
             o.media = u"A4"_s;
             o.landscape = true;
             o.reverse = true;
             o.dialogOptions = {{u"number-up"_s, u"2"_s}, {u"page-set"_s, u"odd"_s}};
         },
         {{"copies", "3"},
          {"collate", "true"},
          {"page-ranges", "1-2,4"},
          {"sides", "two-sided-long-edge"},
          {"media", "A4"},
          {"landscape", "true"},
          {"outputorder", "reverse"},
          {"number-up", "2"},
          {"page-set", "odd"}}},
    };
    for (const Case &c : cases) {
        kit::SpoolOptions options;
        c.set(options);
        EXPECT_EQ(kit::jobOptions(options), c.options);
    }
}

TEST_P(PrintSystem, ADocumentReachesThePrinterWithEverySettingOfTheDialog)
{
    kit::PrinterChoice choice{kQueue, {}, 300};
    choice.job.copies = 2;
    choice.job.collate = true;
    choice.job.pageRanges = u"2-3"_s;
    choice.job.sides = u"two-sided-short-edge"_s;
    choice.job.reverse = true;
    choice.job.dialogOptions = {{u"number-up"_s, u"2"_s}, {u"page-set"_s, u"odd"_s}};
    choice.layout = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF());
    kit::setCurrentPrinter(choice);

    const kit::PrintOutcome out = printPages(3);
    EXPECT_TRUE(out.sent) << out.problem.toStdString();
    EXPECT_TRUE(out.pdfPath.isEmpty());
    ASSERT_TRUE(cups.waitForOutput(kQueue).startsWith("%PDF")) << cups.log().toStdString();
    EXPECT_EQ(testdata::pdfPages(cups.deviceFile(kQueue)), 3) << "every page: the range is the print system's";
    const QMap<QString, QString> job = cups.newestJob(kQueue);
    const std::pair<const char16_t *, const char16_t *> held[] = {
        {u"job-name", u"Relação"},
        {u"copies", u"2"},
        {u"collate", u"true"},
        {u"page-ranges", u"2-3"},
        {u"media", u"A5"},
        {u"sides", u"two-sided-short-edge"},
        {u"landscape", u"true"},
        {u"outputorder", u"reverse"},
        {u"number-up", u"2"},
        {u"page-set", u"odd"},
        {u"document-format", u"application/pdf"},
    };
    for (const auto &[name, value] : held)
        EXPECT_EQ(job.value(QString::fromUtf16(name)).toStdString(), QString::fromUtf16(value).toStdString())
            << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(spoolLeft(), QStringList()) << "the spool file and its folder are gone";
}

TEST_P(PrintSystem, ARefusedJobIsToldWithThePrintSystemsReasonAndNothingIsPrinted)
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
    kit::setCurrentPrinter({kQueue, {}, 300});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.happen(cups);
        const kit::PrintOutcome out = printPages(2);
        EXPECT_FALSE(out.sent);
        EXPECT_EQ(out.problem.toStdString(), c.problem.toStdString());
        EXPECT_EQ(spoolLeft(), QStringList());
        EXPECT_EQ(pdfsWritten(), QStringList());
        EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue)));
    }
}

TEST_P(PrintSystem, WithNoPrinterChosenOnlyAPrintSystemWithNoPrinterSendsTheDocumentToAPdfFile)
{
    ASSERT_TRUE(cups.removeQueue(kQueue));
    kit::setCurrentPrinter({});
    // It answers that it has none: a PDF file, a free name for each document.
    for (const char *expected : {"Relação.pdf", "Relação (2).pdf"}) {
        const kit::PrintOutcome out = printPages(2);
        EXPECT_TRUE(out.sent) << out.problem.toStdString();
        EXPECT_EQ(out.pdfPath, path(u"pdf/"_s + QString::fromUtf8(expected)));
        EXPECT_EQ(testdata::pdfPages(out.pdfPath), 2);
    }
    // It does not answer: told, nothing written.
    cups.stop();
    const kit::PrintOutcome out = printPages(2);
    EXPECT_FALSE(out.sent);
    EXPECT_EQ(out.problem.toStdString(), kit::printServiceSilent(says().schedulerGone).toStdString());
    EXPECT_EQ(pdfsWritten().size(), 2);
}

TEST_P(PrintSystem, PrintingFromThePreviewGoesThroughThePrintSystemToo)
{
    kit::setCurrentPrinter({kQueue});
    bool accepted = false, refused = false;
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        kit::testing::Script script; // a box shown where none is expected fails the test
        accepted = preview.printPages({2});
        ASSERT_TRUE(cups.rejectJobs(kQueue));
        script.box(kit::BoxKind::Stop,
                   u"Não foi possível imprimir.\n"_s + kit::jobRefused(kQueue, says().notAcceptingJobs(kQueue)));
        refused = !preview.printPages({1, 2});
        EXPECT_TRUE(script.done());
    });
    EXPECT_TRUE(printPages(2, true).sent);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(refused);
    ASSERT_TRUE(cups.waitForOutput(kQueue).startsWith("%PDF")) << cups.log().toStdString();
    EXPECT_EQ(testdata::pdfPages(cups.deviceFile(kQueue)), 1) << "the page chosen, once";
    const QMap<QString, QString> job = cups.newestJob(kQueue);
    EXPECT_EQ(job.value(u"job-name"_s).toStdString(), "Relação");
    EXPECT_EQ(spoolLeft(), QStringList());
}

// A page of a report's 60 lines laid out on A4 portrait, printed from the preview on A4 landscape
// chosen in its printer dialog: a report's page is scaled down to the paper and every line lands on
// it; a page that keeps its size (labels) is refused, nothing printed.
TEST_P(PrintSystem, FromThePreviewOntoAnotherPaperAPageIsScaledOrRefused)
{
    for (const bool scaled : {true, false}) {
        SCOPED_TRACE(scaled ? "scaled" : "kept");
        kit::setCurrentPrinter({kQueue, {}, 300});
        const int before = cups.jobs(kQueue).size();
        bool printed = false;
        kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
            kit::testing::Script script;
            if (!scaled)
                script.box(kit::BoxKind::Stop,
                           u"Não foi possível imprimir.\nAs páginas não cabem no papel escolhido (A4, paisagem); "
                           u"escolha o papel e a orientação em que foram feitas (A4, retrato)."_s);
            script.onDialog(u"fImprimir"_s, [](kit::Dialog &dialog) {
                kit::testing::click(dialog, kProperties);
                kit::testing::click(dialog, kConfirm);
            });
            script.onDialog(u"fImprimir_Propriedades"_s, [](kit::Dialog &properties) {
                kit::testing::click(properties, kLandscape);
                kit::testing::click(properties, kOk);
            });
            preview.print();
            printed = script.done();
        });
        kit::PagePrinter printer;
        printer.beginDocument(u"Relação"_s, true);
        const double line = printer.pixelsPerInchY() / 6.0;
        if (scaled)
            printer.fitToPaper(QSizeF(printer.pageSizePixels().width(), 60 * line));
        printer.beginPage();
        for (int row = 1; row <= 60; ++row)
            printer.text(0, row * line, u"Linha %1 fim"_s.arg(row, 2, 10, QChar(u'0')),
                         printer.font(u"COURIER NEW"_s, 0, 10));
        EXPECT_TRUE(printer.endDocument().sent);
        kit::PagePrinter::setPreviewSeam({});
        EXPECT_TRUE(printed);
        if (!scaled) {
            EXPECT_EQ(cups.jobs(kQueue).size(), before);
            continue;
        }
        ASSERT_TRUE(cups.waitForOutput(kQueue).startsWith("%PDF")) << cups.log().toStdString();
        QProcess text;
        text.start(u"pdftotext"_s, {cups.deviceFile(kQueue), u"-"_s});
        text.waitForFinished(60000);
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        for (int row = 1; row <= 60; ++row)
            EXPECT_TRUE(words.contains(u"Linha %1 fim"_s.arg(row, 2, 10, QChar(u'0')))) << row;
        EXPECT_EQ(cups.newestJob(kQueue).value(u"landscape"_s), u"true"_s);
        QProcess info;
        info.start(u"pdfinfo"_s, {cups.deviceFile(kQueue)});
        info.waitForFinished(60000);
        const auto size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+)"_s)
                              .match(QString::fromUtf8(info.readAllStandardOutput()));
        ASSERT_TRUE(size.hasMatch());
        EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "a landscape sheet";
    }
}

// A document whose every page must go out (labels leave their queue once printed): the dialog
// shows no range of pages, no odd or even pages and no pages per sheet, and none reaches the job.
TEST_P(PrintSystem, ADocumentPrintedWholeIsOfferedNoOptionThatDropsOrShrinksPages)
{
    kit::setCurrentPrinter({kQueue});
    kit::testing::Script script;
    script.onDialog(u"fImprimir"_s, [](kit::Dialog &dialog) {
        EXPECT_TRUE(dialog.control(kCopiesGroup)->isVisible());
        EXPECT_FALSE(dialog.control(kPagesGroup)->isVisible());
        EXPECT_FALSE(dialog.control(kPageSet)->isVisible());
        EXPECT_EQ(kit::testing::value(dialog, kConfirm), u"Imprimir"_s) << "the labels print as it closes";
        kit::testing::click(dialog, kProperties);
        kit::testing::click(dialog, kConfirm);
    });
    script.onDialog(u"fImprimir_Propriedades"_s, [](kit::Dialog &properties) {
        EXPECT_FALSE(properties.control(kPagesPerSheet)->isVisible());
        EXPECT_TRUE(properties.control(kPaperSize)->isVisible());
        kit::testing::click(properties, kOk);
    });
    ASSERT_TRUE(kit::choosePrinter(nullptr, kit::PageChoice::WholeDocument, nullptr, kit::DialogUse::Print));
    EXPECT_TRUE(script.done());
    ASSERT_TRUE(printPages(4).sent);
    ASSERT_FALSE(cups.waitForOutput(kQueue).isEmpty()) << cups.log().toStdString();
    EXPECT_EQ(testdata::pdfPages(cups.deviceFile(kQueue)), 4);
    const QMap<QString, QString> job = cups.newestJob(kQueue);
    for (const char16_t *option : {u"page-set", u"number-up", u"number-up-layout", u"page-ranges"})
        EXPECT_FALSE(job.contains(QString::fromUtf16(option))) << job.value(QString::fromUtf16(option)).toStdString();
}

// The printer dialog lists the print system's printers from its answers: to a print system that
// does not answer (stopped here) no dialog is shown, the preview's or the chooser's, the one a test
// answers included; the box says why, within the short wait.
TEST_P(PrintSystem, NoPrinterDialogIsShownToAPrintSystemThatDoesNotAnswer)
{
    const kit::PrintWaits waits{1000, 2000, 1000};
    kit::setPrintWaits(waits);
    const QString silent = kit::printServiceSilent(kit::noAnswerWithin(waits.probeMs));
    bool chosen = true, answered = true;
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        cups.pause();
        kit::testing::Script script; // a dialog shown anyway fails the test
        script.box(kit::BoxKind::Stop, u"Não foi possível imprimir.\n"_s + silent);
        preview.print();
        EXPECT_TRUE(script.done());
        QString problem;
        chosen = kit::choosePrinter(nullptr, kit::PageChoice::AllowRange, &problem);
        EXPECT_EQ(problem.toStdString(), silent.toStdString());
        kit::setPrinterDialogSeam([] { return kit::PrinterChoice{kQueue}; }); // a dialog that would answer
        answered = kit::choosePrinter(nullptr, kit::PageChoice::AllowRange, &problem);
        EXPECT_EQ(problem.toStdString(), silent.toStdString());
        kit::setPrinterDialogSeam({});
        cups.resume();
    });
    EXPECT_TRUE(printPages(1, true).sent);
    EXPECT_FALSE(chosen) << "the printer dialog was shown";
    EXPECT_FALSE(answered) << "the printer dialog was answered";
    kit::setPrintWaits({});
    EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue)));
}

// A report's title names its job: control characters become spaces, and a title longer than the
// scheduler takes is cut on a character boundary, whatever the script.
TEST_P(PrintSystem, AJobIsNamedByItsTitleAsTheSchedulerTakesIt)
{
    const QString pack = QString::fromUtf16(u"\U0001F4E6"); // one character, two UTF-16 units, four bytes
    const std::pair<QString, QString> cases[] = {
        {u"Relação\nde Itens"_s, u"Relação de Itens"_s}, {u"Estoque\tMínimo\r\n"_s, u"Estoque Mínimo  "_s},
        {u"Отчёт 報告 Ação"_s, u"Отчёт 報告 Ação"_s},    {QString(300, u'a'), QString(255, u'a')},
        {QString(200, u'ç'), QString(127, u'ç')},        {QString(100, u'報'), QString(85, u'報')},
        {pack.repeated(70), pack.repeated(63)},
    };
    for (const auto &[title, name] : cases) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(kit::jobName(title), name);
        kit::SpoolOptions options;
        options.destination = kQueue;
        options.title = title;
        options.raw = true;
        kit::SpoolerJob job(options);
        job.write("x\f");
        const kit::SpoolAnswer answer = job.finish();
        ASSERT_TRUE(answer.accepted()) << answer.problem.toStdString();
        EXPECT_EQ(cups.newestJob(kQueue).value(u"job-name"_s).toStdString(), name.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, PrintSystem, ::testing::ValuesIn(testsupport::kUserLocales),
                         [](const auto &info) { return std::string(info.param).substr(0, 1) == "p" ? "pt_BR" : "C"; });
