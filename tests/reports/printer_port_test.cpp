/*
 * Tests how a report's printer setting maps to a print queue, a device or a refusal, and how the
 * text printer TDosPrn sends raw jobs to the test's own CUPS scheduler. A job's bytes arrive
 * unchanged under the report's name, and a refusal or a missing scheduler is told in the print
 * system's words. Pages made one after another form one job, and a report dropped before End()
 * prints nothing and leaves no file. The rest covers the text preview printing chosen pages,
 * overprinting, long report files, the preview's print dialog and what TextPage keeps. The RawJobs
 * tests run once for each user locale, and each one checks in SetUp that the scheduler has started
 * and adds the queue.
 */
#include "report_test_support.h"

#include "reports/output/dos_printer.h"
#include "reports/output/printer_port.h"
#include "reports/preview/preview_print_dialog.h"
#include "reports/preview/txt_preview.h"

#include "platform/kit/printer/print_spooler.h"

#include "tests/support/cups_scheduler.h"
#include "tests/support/print_system_words.h"
#include "tests/support/user_locale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>

using namespace reports;
using namespace reports_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The queue the RawJobs tests add to the scheduler; as a plain name, resolvePrinterPort maps it to
// a Queue, the way "HP_LaserJet-4.1" maps in the table test.
const QString kQueue = u"HP_Laser"_s;

// Raw jobs through the test's own print system, in each of the users' locales.
class RawJobs : public ::testing::TestWithParam<const char *> {
  protected:
    // The steps go in order: locale, application, scheduler, queue. Each ASSERT stops the test at
    // the first step that fails, with the scheduler's log where it has one.
    void SetUp() override
    {
        // The locale member is built from GetParam() when the fixture is constructed, before SetUp
        // runs; a locale that cannot be made active stops the test here.
        ASSERT_TRUE(locale.active()) << GetParam();
        ensureApp();
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
    }

    // What the scheduler wrote to the queue's device, waited for with CupsScheduler's default
    // wait.
    QByteArray printed() const { return cups.waitForOutput(kQueue); }
    // The print system's texts in the test's locale, so that expected messages match what the
    // scheduler says in that locale.
    testsupport::PrintSystemWords says() const { return testsupport::printSystemWords(GetParam()); }

    testsupport::UserLocale locale{GetParam()};
    testsupport::CupsScheduler cups;
};

} // namespace

// LPT ports, with or without a colon, and an empty setting map to DefaultQueue with no name. A
// name is trimmed (" Epson " becomes "Epson") and maps to Queue, and an absolute path maps to
// Device. A leading dash, shell characters or an inner space are Refused, with the setting kept as
// the name.
TEST(PrinterPort, SettingsMapToQueuesDevicesOrRefusal)
{
    struct Case {
        const char16_t *port;
        PrinterPort::Kind kind;
        const char16_t *name;
    };
    const Case cases[] = {
        {u"LPT1", PrinterPort::DefaultQueue, u""},
        {u"lpt2:", PrinterPort::DefaultQueue, u""},
        {u"", PrinterPort::DefaultQueue, u""},
        {u"HP_LaserJet-4.1", PrinterPort::Queue, u"HP_LaserJet-4.1"},
        {u" Epson ", PrinterPort::Queue, u"Epson"},
        {u"/dev/usb/lp0", PrinterPort::Device, u"/dev/usb/lp0"},
        {u"-oraw", PrinterPort::Refused, u"-oraw"},
        {u"fila;rm -rf /", PrinterPort::Refused, u"fila;rm -rf /"},
        {u"fila $(id)", PrinterPort::Refused, u"fila $(id)"},
        {u"COM1 x", PrinterPort::Refused, u"COM1 x"},
    };
    for (const Case &c : cases) {
        const PrinterPort port = resolvePrinterPort(QString::fromUtf16(c.port));
        EXPECT_EQ(port.kind, c.kind) << QString::fromUtf16(c.port).toStdString();
        EXPECT_EQ(port.name, QString::fromUtf16(c.name));
    }
}

TEST_P(RawJobs, AJobReachesItsQueueAsItsBytesNamedByTheReport)
{
    // The job holds a byte above 0x7F and a form feed, so the test also shows that such bytes pass
    // through unchanged.
    const QByteArray job("\r\nLinha \x83\f", 10);
    // An empty returned string means the job was submitted; any other string is the problem as
    // told to the user.
    EXPECT_EQ(submitRawPrintJob(resolvePrinterPort(kQueue), u"Relação de Itens"_s, job), QString());
    EXPECT_EQ(printed(), job);
    const QMap<QString, QString> held = cups.newestJob(kQueue);
    EXPECT_EQ(held.value(u"job-name"_s), u"Relação de Itens"_s);
    // The job is sent as raw, so the scheduler hands the bytes to the device as they are.
    EXPECT_EQ(held.value(u"document-format"_s), u"application/vnd.cups-raw"_s);

    // LPT1 is the print system's default printer.
    ASSERT_TRUE(cups.setDefault(kQueue));
    // LPT1 resolves to DefaultQueue with no name, so it reaches kQueue only once kQueue is the
    // scheduler's default.
    const QByteArray second("\r\nOutra\f");
    EXPECT_EQ(submitRawPrintJob(resolvePrinterPort(u"LPT1"_s), u"Outra"_s, second), QString());
    EXPECT_EQ(printed(), second);
}

TEST_P(RawJobs, ARefusedJobIsToldWithThePrintSystemsReason)
{
    struct Case {
        const char16_t *port;
        QString problem;
    };
    // With no default destination, LPT1 is refused with the scheduler's English message in every
    // locale. A queue the scheduler does not have is refused with the locale's no-such-printer
    // text.
    const Case refused[] = {
        // CUPS has these words in English only
        {u"LPT1", kit::jobRefused(QString(), u"No default destination."_s)},
        {u"Termica", kit::jobRefused(u"Termica"_s, says().noSuchPrinter)},
    };
    for (const Case &c : refused)
        EXPECT_EQ(submitRawPrintJob(resolvePrinterPort(QString::fromUtf16(c.port)), u"Teste"_s, "x").toStdString(),
                  c.problem.toStdString());

    // With the scheduler stopped, a direct submission and a TDosPrn sending to the port both
    // report that the print service did not answer, with the scheduler-gone reason. End() returns
    // false, and errorText() holds the same message.
    cups.stop();
    EXPECT_EQ(submitRawPrintJob(resolvePrinterPort(kQueue), u"Teste"_s, "x").toStdString(),
              kit::printServiceSilent(says().schedulerGone).toStdString());
    std::unique_ptr<TDosPrn> prn = TDosPrn::toPort(kQueue, u"Teste"_s);
    prn->Say(1, 0, u"linha"_s);
    EXPECT_FALSE(prn->End());
    EXPECT_EQ(prn->errorText(), kit::printServiceSilent(says().schedulerGone));
}

TEST_P(RawJobs, APortGetsEveryPageInOneJobAsThePagesAreMade)
{
    std::unique_ptr<TDosPrn> prn = TDosPrn::toPort(kQueue, u"Relação"_s);
    // Say at row 1 begins with CR LF, and EndPage adds a form feed, so page 1 becomes "\r\nPagina
    // 1\f".
    QByteArray expected;
    for (int page = 1; page <= 3; ++page) {
        prn->Say(1, 0, u"Pagina %1"_s.arg(page));
        prn->EndPage();
        expected += "\r\nPagina " + QByteArray::number(page) + '\f';
    }
    // End() sends all three pages as one job; on failure, errorText() gives the reason.
    ASSERT_TRUE(prn->End()) << prn->errorText().toStdString();
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(cups.newestJob(kQueue).value(u"job-name"_s), u"Relação"_s);
}

// A report cut short by a failure (its text printer dropped before End(), as the failure unwinds
// the report) prints nothing of the pages it had sent, and puts no file in place.
TEST_P(RawJobs, AReportCutShortPrintsNothingAndPlacesNoFile)
{
    {
        std::unique_ptr<TDosPrn> prn = TDosPrn::toPort(kQueue, u"Interrompido"_s);
        for (int page = 1; page <= 3; ++page) {
            prn->Say(1, 0, u"Pagina %1"_s.arg(page));
            prn->EndPage();
        }
    }
    // prn is dropped at the block's end without End(). The job still exists under the report's
    // name, never reaches completed, and nothing reaches the device within a second.
    const QMap<QString, QString> job = cups.newestJob(kQueue);
    EXPECT_EQ(job.value(u"job-name"_s), u"Interrompido"_s);
    EXPECT_NE(job.value(u"job-state"_s), u"completed"_s);
    EXPECT_TRUE(cups.waitForOutput(kQueue, 1000).isEmpty()) << "a page of a report cut short was printed";

    // The file target behaves the same way: nothing is written at the final path, and no other
    // file is left in the folder.
    ScratchFolder folder;
    const QString file = folder.path(u"interrompido.txt"_s);
    {
        std::unique_ptr<TDosPrn> prn = TDosPrn::toFile(file);
        prn->Say(1, 0, u"Pagina 1"_s);
        prn->EndPage();
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QFileInfo(file).dir().entryList(QDir::Files), QStringList()) << "a temporary file was left";
}

TEST_P(RawJobs, ThePreviewPrintsTheChosenPagesAsOneRawJobNamedByItsTitle)
{
    ScratchFolder folder;
    const QString file = folder.path(u"REL.TXT"_s);
    std::unique_ptr<TDosPrn> prn = TDosPrn::toFile(file);
    ReportPages pages(file), one(file);
    QList<QByteArray> written;
    // onPage is called after each EndPage. written() minus the page's size gives the page's offset
    // in the file, so ReportPages can read the page back from the file. `one` keeps only the first
    // page.
    prn->onPage([&](const QByteArray &bytes, const QStringList &lines) {
        pages.add(prn->written() - bytes.size(), bytes, lines);
        if (one.isEmpty())
            one.add(prn->written() - bytes.size(), bytes, lines);
        written.append(bytes);
    });
    for (int page = 1; page <= 3; ++page) {
        prn->Say(1, 0, u"Pagina %1"_s.arg(page));
        prn->EndPage();
    }
    ASSERT_TRUE(prn->End());

    TTxtPreview preview(std::move(pages), u"Teste"_s, kQueue, QString(), *prn);
    EXPECT_EQ(preview.pageText(), u"\nPagina 1"_s) << "the pages are read from the report file";
    preview.BottomPage();
    EXPECT_EQ(preview.pageText(), u"\nPagina 3"_s);
    // The page list "3,1" printed twice gives page 3, page 1, page 3, page 1, all in one raw job
    // named by the preview's title.
    EXPECT_TRUE(preview.PrintPrv({PageChoice::Paginas, 1, 1, 1, u"3,1"_s, 2}));
    EXPECT_EQ(printed(), written[2] + written[0] + written[2] + written[0]);
    EXPECT_EQ(cups.newestJob(kQueue).value(u"job-name"_s), u"Teste"_s);
    // Printing leaves the preview on the page it was showing, page 3 after BottomPage.
    EXPECT_EQ(preview.currentPage(), 3);

    // One page: the browsing buttons are off.
    TTxtPreview single(std::move(one), u"Teste"_s, u"LPT1"_s, QString(), *prn);
    // With a single page, all four browsing actions are disabled.
    for (const char16_t *a : {u"top", u"previous", u"next", u"bottom"})
        EXPECT_FALSE(single.action(QString::fromUtf16(a))->isEnabled());
}

// A locale parameter that begins with "p" names the test instance pt_BR; any other names it C.
INSTANTIATE_TEST_SUITE_P(Locales, RawJobs, ::testing::ValuesIn(testsupport::kUserLocales),
                         [](const auto &info) { return std::string(info.param).substr(0, 1) == "p" ? "pt_BR" : "C"; });

TEST(TextPrinter, OverprintingWritesALoneCarriageReturnAndMergesTheLine)
{
    ScratchFolder folder;
    std::unique_ptr<TDosPrn> prn = TDosPrn::toFile(folder.path(u"v.txt"_s));
    QList<TextPage> pages;
    prn->onPage([&](const QByteArray &bytes, const QStringList &lines) { pages.append(TextPage(bytes, lines)); });
    // Two Says at the same row: the second text follows a lone CR and is printed over the first.
    // Its "Total:" covers six of the ten spaces, so the line reads "Total:    123,45".
    prn->Say(1, 0, u"          123,45"_s);
    prn->Say(1, 0, u"Total:"_s);
    prn->Say(2, 4, u"fim"_s);
    prn->EndPage();
    EXPECT_TRUE(prn->End()); // right after EndPage: nothing more, no second form feed
    EXPECT_EQ(readFile(folder.path(u"v.txt"_s)), QByteArray("\r\n          123,45\rTotal:\r\n    fim\f"));
    ASSERT_EQ(pages.size(), 1);
    // The first line is empty because the page's bytes begin with the CR LF before row 1.
    EXPECT_EQ(pages[0].lines(), QStringList({u""_s, u"Total:    123,45"_s, u"    fim"_s}));
}

// Pages go to a report file in blocks: a long report with lines of every length, accented ones
// among them, and bytes sent between pages ends up as every page and sent byte in order.
TEST(TextPrinter, ALongReportFileHoldsEveryPageInOrder)
{
    ScratchFolder folder;
    std::unique_ptr<TDosPrn> prn = TDosPrn::toFile(folder.path(u"longo.txt"_s));
    QByteArray expected;
    prn->onPage([&](const QByteArray &bytes, const QStringList &) { expected += bytes; });
    // 60 pages of 58 rows. Line lengths vary with page % 75, and every seventh row begins with the
    // accented "Saída". After pages 25 and 50, bytes go out through Send between pages and must
    // land in the file in that order.
    for (int page = 1; page <= 60; ++page) {
        for (int row = 1; row <= 58; ++row)
            prn->Say(row, 0,
                     (row % 7 == 0 ? u"Saída "_s : u"Linha "_s) + QString(page % 75, u'x') +
                         QString::number(page * 100 + row));
        prn->EndPage();
        if (page % 25 == 0) {
            const QByteArray sent = "enviado " + QByteArray::number(page);
            prn->Send(sent);
            expected += sent;
        }
    }
    EXPECT_TRUE(prn->End());
    // Over 128 KiB, so the file is written in several blocks.
    EXPECT_GT(expected.size(), 128 * 1024);
    EXPECT_EQ(readFile(folder.path(u"longo.txt"_s)), expected);
    // The literal is split because "d" and "a" are hex digits, and "\xA1da" would be read as one
    // escape; 0xA1 is "í" in CP850.
    EXPECT_TRUE(expected.contains("\r\nSa\xA1"
                                  "da x"));
}

TEST(TextPreview, ThePrintDialogOffersPageChoicesOnlyForSeveralPages)
{
    ensureApp();
    // The arguments are the port, the page count and the current page. With one page, only Tudo is
    // offered.
    PreviewPrintDialog one(u"LPT1"_s, 1, 1);
    EXPECT_TRUE(one.choiceEnabled(PageChoice::Tudo));
    for (PageChoice c : {PageChoice::PaginaAtual, PageChoice::PaginasPares, PageChoice::PaginasImpares,
                         PageChoice::DaPagina, PageChoice::Paginas})
        EXPECT_FALSE(one.choiceEnabled(c));

    PreviewPrintDialog many(u"LPT1"_s, 5, 2);
    many.choose(PageChoice::DaPagina);
    // Asking for pages 4 to 9 of 5 gives a range of 4 to 5.
    many.setRange(4, 9); // the last page is held to the page count
    many.setCopies(3);
    const PageSelection s = many.selection();
    EXPECT_EQ(s.choice, PageChoice::DaPagina);
    EXPECT_EQ(s.firstPage, 4);
    EXPECT_EQ(s.lastPage, 5);
    EXPECT_EQ(s.currentPage, 2);
    // Pages 4 and 5, three copies, in that order.
    EXPECT_EQ(selectedPages(s, 5), QList<int>({4, 5, 4, 5, 4, 5}));
}

TEST(TextPage, KeepsItsLinesOnlyWhenItsBytesDoNotGiveThemBack)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // TextPage's bytes and lines are given together. In the first case, the byte 0x83 reads back
    // as "â" in the lines. In the second, the overprint reads back as one merged line. The euro
    // case shows why the lines are kept: the bytes hold "?", while the lines show what the report
    // printed.
    const Case cases[] = {
        {"\r\nAcucar \x83\r\n  fim\f", {u""_s, u"Acucar â"_s, u"  fim"_s}},
        {"\r\n          123,45\rTotal:\f", {u""_s, u"Total:    123,45"_s}},
        // CP850 has no euro sign: the page writes "?" and shows what the report printed.
        {"\r\nPreco ?\f", {u""_s, u"Preco €"_s}},
    };
    for (const Case &c : cases) {
        const TextPage page(c.bytes, c.lines);
        EXPECT_EQ(page.bytes(), c.bytes);
        EXPECT_EQ(page.lines(), c.lines);
    }
}
