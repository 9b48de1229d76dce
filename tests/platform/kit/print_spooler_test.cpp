// Jobs handed to the print system: the spooler's argument list for each setting of the printer
// dialog, a drawn document written as a PDF spool file only the user can read and removed once
// handed over, and a job counted as printed only when the spooler took it and named it.
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/testing/script.h"

#include "tests/support/cups_scheduler.h"
#include "tests/support/pdf_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SpoolerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousTmp_ = qgetenv("TMPDIR");
        QDir().mkpath(tmp());
        qputenv("TMPDIR", tmp().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", previousTmp_);
        kit::setSpoolerCommand(u"lp"_s);
        kit::setCurrentPrinter({});
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString tmp() const { return path(u"tmp"_s); }
    // The spool folders left in the temporary folder.
    QStringList spoolLeft() const { return QDir(tmp()).entryList({u"tavrelo-impressao-*"_s}, QDir::AllEntries); }

    // A stand-in for lp that keeps its arguments, the mode and a copy of the file it was given,
    // then answers as given.
    void standInSpooler(const QString &answer)
    {
        kit::setSpoolerCommand(u"/bin/sh"_s, {u"-c"_s, uR"(cd "$0" || exit 9; printf '%s\n' "$@" > args.txt
for last; do :; done
stat -c %a "$last" > mode.txt; cp "$last" job.pdf
)"_s + answer,
                                              dir.path()});
    }

    static kit::PrintOutcome printTwoPages(bool preview = false)
    {
        kit::PagePrinter printer;
        printer.beginDocument(u"Relação"_s, preview);
        for (int page = 1; page <= 2; ++page) {
            printer.beginPage();
            printer.text(100, 100, u"Página %1"_s.arg(page), printer.font(u"ARIAL"_s, 0, 10));
            printer.endPage();
        }
        return printer.endDocument();
    }

    QTemporaryDir dir;

  private:
    QByteArray previousTmp_;
};

} // namespace

TEST(SpoolerArguments, EachSettingOfTheDialogBecomesItsOwnArguments)
{
    struct Case {
        kit::SpoolOptions options;
        QString file;
        QStringList args;
    };
    const auto options = [](const std::function<void(kit::SpoolOptions &)> &set) {
        kit::SpoolOptions o;
        set(o);
        return o;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {options([](auto &o) { o.raw = true; }), {}, {u"-o"_s, u"raw"_s}},
        {options([](auto &o) {
             o.destination = u"Termica"_s;
             o.raw = true;
         }),
         {},
         {u"-d"_s, u"Termica"_s, u"-o"_s, u"raw"_s}},
        {options([](auto &o) { o.copies = 2; }), {}, {u"-n"_s, u"2"_s, u"-o"_s, u"collate=false"_s}},
        {options([](auto &o) {
             o = {u"Laser"_s, u"Relação"_s, 3, true, u"1-2,4"_s, u"two-sided-long-edge"_s, u"A4"_s, true, false};
         }),
         u"-arquivo.pdf"_s,
         {u"-d"_s, u"Laser"_s, u"-t"_s, u"Relação"_s, u"-n"_s, u"3"_s, u"-o"_s, u"collate=true"_s, u"-P"_s, u"1-2,4"_s,
          u"-o"_s, u"sides=two-sided-long-edge"_s, u"-o"_s, u"media=A4"_s, u"-o"_s, u"landscape"_s, u"--"_s,
          u"-arquivo.pdf"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::spoolerArguments(c.options, c.file), c.args) << c.args.join(u' ').toStdString();
}

TEST_F(SpoolerTest, ADocumentGoesAsAPrivatePdfWithTheDialogsSettingsAndItsSpoolFileGoes)
{
    standInSpooler(u"echo 'request id is Laser-7 (1 file(s))'"_s);
    kit::PrinterChoice choice{u"Laser"_s, {}, 300};
    choice.job.copies = 2;
    choice.job.collate = true;
    choice.job.pageRanges = u"2"_s;
    choice.job.sides = u"two-sided-short-edge"_s;
    choice.layout = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF());
    kit::setCurrentPrinter(choice);

    const kit::PrintOutcome out = printTwoPages();
    EXPECT_TRUE(out.sent) << out.problem.toStdString();
    EXPECT_TRUE(out.pdfPath.isEmpty());
    QStringList args = QString::fromUtf8(readFile(path(u"args.txt"_s))).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(args.size(), 2);
    const QString spooled = args.takeLast();
    EXPECT_EQ(args, QStringList({u"-d"_s, u"Laser"_s, u"-t"_s, u"Relação"_s, u"-n"_s, u"2"_s, u"-o"_s,
                                 u"collate=true"_s, u"-P"_s, u"2"_s, u"-o"_s, u"sides=two-sided-short-edge"_s, u"-o"_s,
                                 u"media=A5"_s, u"-o"_s, u"landscape"_s, u"--"_s}));
    EXPECT_TRUE(spooled.startsWith(tmp() + u'/')) << spooled.toStdString();
    EXPECT_EQ(readFile(path(u"mode.txt"_s)).trimmed(), "600");
    const QByteArray pdf = readFile(path(u"job.pdf"_s));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(testdata::pdfPages(path(u"job.pdf"_s)), 2) << "both pages: the range is the spooler's to apply";
    EXPECT_EQ(spoolLeft(), QStringList()) << "the spool file and its folder are gone";
}

TEST_F(SpoolerTest, AJobIsPrintedOnlyWhenTheSpoolerTookItAndNamedIt)
{
    struct Case {
        const char *what;
        QString answer;
        QString reason;
    };
    const Case cases[] = {
        {"refused", u"echo 'lp: Destination \"Laser\" is not accepting jobs.' >&2; exit 1"_s,
         u"lp: Destination \"Laser\" is not accepting jobs."_s},
        {"taken without a job id", u"exit 0"_s, u"o serviço de impressão não informou o número do trabalho."_s},
        {"ended by a signal", u"kill -9 $$"_s, u""_s},
    };
    kit::setCurrentPrinter({u"Laser"_s, {}, 300});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        standInSpooler(c.answer);
        const kit::PrintOutcome out = printTwoPages();
        EXPECT_FALSE(out.sent);
        EXPECT_EQ(out.problem, kit::jobRefused(u"Laser"_s, c.reason));
        EXPECT_EQ(spoolLeft(), QStringList());
    }
    kit::setSpoolerCommand(u"/nonexistent/lp"_s);
    const kit::PrintOutcome out = printTwoPages();
    EXPECT_EQ(out.problem,
              kit::jobRefused(u"Laser"_s, u"Não foi possível iniciar o serviço de impressão (/nonexistent/lp)."_s));
    EXPECT_EQ(spoolLeft(), QStringList());
}

TEST_F(SpoolerTest, PrintingFromThePreviewGoesThroughThePrintSystemToo)
{
    testsupport::CupsScheduler cups;
    ASSERT_TRUE(cups.started()) << cups.log().toStdString();
    ASSERT_TRUE(cups.addQueue(u"Laser"_s)) << cups.log().toStdString();
    kit::setCurrentPrinter({u"Laser"_s});
    bool accepted = false, refused = false;
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        kit::testing::Script script; // a box shown where none is expected fails the test
        accepted = preview.printPages({2});
        ASSERT_TRUE(cups.rejectJobs(u"Laser"_s));
        script.box(kit::BoxKind::Stop,
                   u"Não foi possível imprimir.\n"_s +
                       kit::jobRefused(u"Laser"_s, u"lp: Destination \"Laser\" is not accepting jobs."_s));
        refused = !preview.printPages({1, 2});
        EXPECT_TRUE(script.done());
    });
    EXPECT_TRUE(printTwoPages(true).sent);
    kit::PagePrinter::setPreviewSeam({});
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(refused);
    ASSERT_TRUE(cups.waitForOutput(u"Laser"_s).startsWith("%PDF")) << cups.log().toStdString();
    EXPECT_EQ(testdata::pdfPages(cups.deviceFile(u"Laser"_s)), 1) << "the page chosen, once";
    EXPECT_EQ(spoolLeft(), QStringList());
}
