// The program's printer dialog against the test's own CUPS scheduler with three printers, in each of
// the users' locales, driven as a user does (clicks, typing, tabbing): it shows what the print
// system says of each printer (its papers and margins, two-sided printing, its driver's options in
// the user's language), every option it offers reaches the job as the scheduler holds it, and a
// scheduler stopped while it is open never holds the window: picking another printer, its
// properties and "Imprimir" each answer within their bounds, a box saying why.
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/printer/page_preview.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/printer_choice.h"
#include "platform/kit/printer/printer_dialog.h"
#include "platform/kit/progress_box.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include "tests/platform/kit/printed_pages.h"
#include "tests/support/cups_scheduler.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/user_locale.h"
#include "tests/support/window_stalls.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kit::testing;

namespace {

using kittest::printPages;

const QString kLaser = u"Laser"_s;
const QString kLabels = u"Etiquetas"_s;
const QString kStore = u"Deposito"_s;

// The controls of "Imprimir" and of "Propriedades", as their templates number them.
constexpr int kPrinter = 9501, kProperties = 9502, kState = 9503, kFile = 9506;
constexpr int kPagesGroup = 9509, kAll = 9510, kCurrent = 9511, kRange = 9512, kRanges = 9513, kPageSet = 9514;
constexpr int kCopies = 9520, kCollate = 9521, kReverse = 9522, kOneSided = 9530, kShortEdge = 9532;
constexpr int kConfirm = 9540;
constexpr int kPaper = 9601, kLandscape = 9603, kTop = 9604, kBottom = 9605, kLeft = 9606, kRight = 9607;
constexpr int kPagesPerSheet = 9609, kNumberUp = 9610, kOrder = 9611, kHold = 9620, kTime = 9621;
constexpr int kPriority = 9622, kBilling = 9623, kFirstDriverOption = 9700, kOk = 9640;

// A label printer's driver: two-sided printing, its darkness (in Portuguese for a Brazilian
// user), and 6 mm (17 points) it cannot print on around an A4 sheet.
const QString kLabelDriver = uR"(*OpenUI *Duplex/Duplex: PickOne
*DefaultDuplex: None
*Duplex None/Off: ""
*Duplex DuplexNoTumble/Long Edge: ""
*Duplex DuplexTumble/Short Edge: ""
*CloseUI: *Duplex
*OpenUI *Darkness/Darkness: PickOne
*pt_BR.Translation Darkness/Escurecimento: ""
*DefaultDarkness: 10
*Darkness 5/Light: ""
*pt_BR.Darkness 5/Claro: ""
*Darkness 10/Normal: ""
*pt_BR.Darkness 10/Normal: ""
*Darkness 15/Dark: ""
*pt_BR.Darkness 15/Escuro: ""
*CloseUI: *Darkness
*ImageableArea A4: "17 17 578 825"
)"_s;

// The boxes shown, each with the time it came.
class TimedScript : public Script {
  public:
    TimedScript() { clock.start(); }
    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override
    {
        at.append(clock.elapsed());
        return Script::answerBox(kind, text, title);
    }
    QElapsedTimer clock;
    QList<qint64> at;
};

class PrinterDialog : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(locale.active()) << GetParam();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        for (const auto &[queue, driver] : {std::pair{kLaser, QString()}, {kLabels, kLabelDriver}, {kStore, QString()}})
            ASSERT_TRUE(cups.addQueue(queue, driver)) << cups.log().toStdString();
        ASSERT_TRUE(cups.setDefault(kLaser));
        kit::setCurrentPrinter({});
        kit::ProgressBox::setTiming(0, 50);
    }
    void TearDown() override
    {
        cups.resume();
        EXPECT_TRUE(kit::waitForPrintCalls(15000)) << kit::printCallsRunning() << " calls left";
        kit::setCurrentPrinter({});
        kit::setPrintWaits({});
        kit::ProgressBox::setTiming(500, 100);
        kit::PagePrinter::setPreviewSeam({});
    }

    bool portuguese() const { return GetParam()[0] == 'p'; }

    testsupport::UserLocale locale{GetParam()};
    QTemporaryDir dir;
    testsupport::CupsScheduler cups;
};

// The items of a list, as a failure shows them.
std::vector<std::string> items(kit::Dialog &dialog, int id)
{
    std::vector<std::string> out;
    auto *combo = dialog.widget<QComboBox>(id);
    for (int i = 0; i < combo->count(); ++i)
        out.push_back(combo->itemText(i).toStdString());
    return out;
}

// A time of day typed by the user, as the print system holds it (in UTC).
QString utc(const QString &local)
{
    return QDateTime(QDate::currentDate(), QTime::fromString(local, u"hh:mm"_s)).toUTC().time().toString(u"hh:mm"_s);
}

} // namespace

TEST(PageRanges, ARangeIsTakenAsThePrintSystemTakesIt)
{
    const struct {
        const char16_t *typed;
        int pages;
        std::optional<QString> ranges;
    } cases[] = {
        {u"1-3,5", 0, u"1-3,5"_s},  {u" 2 - 4 , 7 ", 0, u"2-4,7"_s}, {u"3", 3, u"3"_s},
        {u"4-4", 0, u"4"_s},        {u"1-3,5", 4, std::nullopt},     {u"0", 0, std::nullopt},
        {u"3-2", 0, std::nullopt},  {u"1-3,2", 0, std::nullopt},     {u"", 0, std::nullopt},
        {u"1,,2", 0, std::nullopt}, {u"a", 0, std::nullopt},         {u"1;2", 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::pageRangesOf(QString::fromUtf16(c.typed), c.pages), c.ranges)
            << QString::fromUtf16(c.typed).toStdString();
    EXPECT_EQ(kit::pagesOf(u"1-3,5"_s), (QList<int>{1, 2, 3, 5}));
    EXPECT_EQ(kit::pagesOf({}), QList<int>());
}

// What the dialog shows of each printer is what the print system says of it: the printers, the
// default one first, its state and model; two-sided printing only where the printer has it; the
// papers of the printer chosen, its margins, and its driver's options in the user's language. A
// margin below what the printer cannot print on is refused.
TEST_P(PrinterDialog, ShowsWhatThePrintSystemSaysOfEachPrinter)
{
    Script script;
    QString topMargin;
    script.onDialog(u"fImprimir"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(items(d, kPrinter), (std::vector<std::string>{"Deposito", "Etiquetas", "Laser", "Arquivo PDF"}));
        EXPECT_EQ(value(d, kPrinter).toStdString(), kLaser.toStdString()) << "the default printer";
        EXPECT_EQ(value(d, kState).toStdString(), "Pronta");
        EXPECT_EQ(value(d, kConfirm).toStdString(), "OK") << "the dialog only chooses";
        EXPECT_FALSE(d.control(kShortEdge)->isEnabled()) << "Laser prints on one side";
        EXPECT_FALSE(d.control(kCurrent)->isEnabled()) << "no page is current outside the preview";
        choose(d, kPrinter, kLabels);
        EXPECT_TRUE(d.control(kShortEdge)->isEnabled());
        EXPECT_EQ(value(d, kOneSided).toStdString(), "S");
        click(d, kProperties);
        choose(d, kPrinter, u"Arquivo PDF"_s);
        EXPECT_TRUE(d.control(kFile)->isEnabled());
        EXPECT_FALSE(d.control(kShortEdge)->isEnabled());
        pressFocused(Qt::Key_Escape);
    });
    script.onDialog(u"fImprimir_Propriedades"_s, [&](kit::Dialog &p) {
        EXPECT_EQ(p.windowTitle().toStdString(), "Propriedades de Etiquetas");
        EXPECT_EQ(items(p, kPaper),
                  (std::vector<std::string>{"A4 (210 x 297 mm)", "Letter (215,9 x 279,4 mm)", "A5 (148 x 210 mm)"}));
        topMargin = value(p, kTop).trimmed();
        EXPECT_EQ(topMargin.toStdString(), "6,00") << "17 points the driver cannot print on";
        EXPECT_EQ(items(p, kNumberUp), (std::vector<std::string>{"1", "2", "4", "6", "9", "16"}));
        auto *darkness = p.findChild<QComboBox *>(kit::idName(kFirstDriverOption));
        ASSERT_NE(darkness, nullptr);
        EXPECT_EQ(items(p, kFirstDriverOption), portuguese() ? (std::vector<std::string>{"Claro", "Normal", "Escuro"})
                                                             : (std::vector<std::string>{"Light", "Normal", "Dark"}));
        EXPECT_EQ(value(p, kFirstDriverOption).toStdString(), "Normal");
        const auto *caption =
            qobject_cast<QLabel *>(p.widget<QScrollArea>(9630)->widget()->findChildren<QLabel *>().value(0));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text().toStdString(), portuguese() ? "Escurecimento:" : "Darkness:");
        script.box(kit::BoxKind::Alert, u"A margem superior não pode ser menor que %1 mm, o que a impressora deixa "
                                        u"em branco nesse papel."_s.arg(topMargin));
        type(p, kTop, u"2"_s);
        click(p, kOk);
        EXPECT_TRUE(p.isVisible()) << "a margin the printer cannot print on is refused";
        pressFocused(Qt::Key_Escape);
    });
    QString problem = u"?"_s;
    EXPECT_FALSE(kit::choosePrinter(nullptr, kit::PageChoice::AllowRange, &problem));
    EXPECT_TRUE(problem.isEmpty()) << "cancelled, not failed";
    EXPECT_EQ(kit::currentPrinter(), kit::PrinterChoice()) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(script.done());
}

// Each option the dialog offers, set as a user sets it, reaches the job: what the scheduler holds of
// the job printed on the printer chosen.
TEST_P(PrinterDialog, EveryOptionOfTheDialogReachesTheJob)
{
    using Held = std::vector<std::pair<const char16_t *, QString>>;
    struct Case {
        const char *what;
        std::function<void(kit::Dialog &)> main;       // in "Imprimir"
        std::function<void(kit::Dialog &)> properties; // in "Propriedades", when main opens it
        QString queue;
        Held held;
        bool printed = true;    // a job held in its queue is not
        QString heldUntil = {}; // a time of day, which the scheduler keeps to itself but writes down
    };
    const QString darkest = portuguese() ? u"Escuro"_s : u"Dark"_s;
    const Case cases[] = {
        {"the dialog as it opens", [](kit::Dialog &) {}, nullptr, kLaser,
         Held{{u"sides", u"one-sided"_s},
              {u"media", u"A4"_s},
              {u"number-up", u"1"_s},
              {u"number-up-layout", u"lrtb"_s},
              {u"job-priority", u"50"_s},
              {u"job-sheets", u"none,none"_s}}},
        {"copies, collation, order, a range, odd pages, two sides",
         [](kit::Dialog &d) {
             choose(d, kPrinter, kLabels);
             type(d, kCopies, u"3"_s);
             click(d, kCollate);
             click(d, kReverse);
             click(d, kRange);
             type(d, kRanges, u"2-3"_s);
             choose(d, kPageSet, u"Páginas ímpares"_s);
             click(d, kShortEdge);
         },
         nullptr, kLabels,
         Held{{u"copies", u"3"_s},
              {u"collate", u"false"_s},
              {u"outputorder", u"reverse"_s},
              {u"page-ranges", u"2-3"_s},
              {u"page-set", u"odd"_s},
              {u"sides", u"two-sided-short-edge"_s}}},
        {"paper, orientation, pages per sheet, priority, billing, the driver's darkness",
         [](kit::Dialog &d) {
             choose(d, kPrinter, kLabels);
             click(d, kProperties);
         },
         [&darkest](kit::Dialog &p) {
             choose(p, kPaper, u"A5 (148 x 210 mm)"_s);
             click(p, kLandscape);
             choose(p, kNumberUp, u"4"_s);
             choose(p, kOrder, u"De cima para baixo, da esquerda para a direita"_s);
             type(p, kPriority, u"70"_s);
             type(p, kBilling, u"Depósito 2"_s);
             choose(p, kFirstDriverOption, darkest);
         },
         kLabels,
         Held{{u"media", u"A5"_s},
              {u"landscape", u"true"_s},
              {u"number-up", u"4"_s},
              {u"number-up-layout", u"tblr"_s},
              {u"job-priority", u"70"_s},
              {u"job-billing", u"Depósito 2"_s},
              {u"Darkness", u"15"_s}}},
        {"held in the queue",
         [](kit::Dialog &d) {
             choose(d, kPrinter, kStore);
             click(d, kProperties);
         },
         [](kit::Dialog &p) { choose(p, kHold, u"Reter na fila"_s); }, kStore,
         Held{{u"job-hold-until", u"indefinite"_s}, {u"job-state", u"pending-held"_s}}, false},
        {"held until a time of day", [](kit::Dialog &d) { click(d, kProperties); },
         [](kit::Dialog &p) {
             choose(p, kHold, u"Na hora marcada"_s);
             type(p, kTime, u"2345"_s);
         },
         kLaser, Held{{u"job-state", u"pending-held"_s}}, false, utc(u"23:45"_s)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kit::setCurrentPrinter({});
        const int before = cups.jobs(c.queue).size();
        {
            Script script;
            script.onDialog(u"fImprimir"_s, [&](kit::Dialog &d) {
                EXPECT_EQ(value(d, kConfirm).toStdString(), "Imprimir");
                c.main(d);
                click(d, kConfirm);
            });
            if (c.properties)
                script.onDialog(u"fImprimir_Propriedades"_s, [&](kit::Dialog &p) {
                    c.properties(p);
                    click(p, kOk);
                });
            ASSERT_TRUE(kit::choosePrinter(nullptr, kit::PageChoice::AllowRange, nullptr, kit::DialogUse::Print));
            EXPECT_TRUE(script.done());
        }
        EXPECT_EQ(kit::currentPrinter().printerName, c.queue);
        const kit::PrintOutcome out = printPages(4);
        ASSERT_TRUE(out.sent) << out.problem.toStdString();
        ASSERT_EQ(cups.jobs(c.queue).size(), before + 1);
        if (c.printed) {
            ASSERT_TRUE(cups.waitForOutput(c.queue).startsWith("%PDF")) << cups.log().toStdString();
        }
        const QMap<QString, QString> job = cups.newestJob(c.queue);
        for (const auto &[name, expected] : c.held)
            EXPECT_EQ(job.value(QString::fromUtf16(name)).toStdString(), expected.toStdString())
                << QString::fromUtf16(name).toStdString();
        if (!c.heldUntil.isEmpty()) {
            EXPECT_TRUE(cups.log().contains(
                u"[Job %1] Setting job-hold-until to %2"_s.arg(job.value(u"job-id"_s), c.heldUntil)))
                << cups.log().toStdString();
        }
        QFile::remove(cups.deviceFile(c.queue));
    }
}

// Margins typed after a click and after tabbing from field to field lay the document out: its
// printable area is the paper less them.
TEST_P(PrinterDialog, MarginsTypedLayTheDocumentOut)
{
    Script script;
    script.onDialog(u"fImprimir"_s, [&](kit::Dialog &d) {
        click(d, kProperties);
        click(d, kConfirm);
    });
    script.onDialog(u"fImprimir_Propriedades"_s, [&](kit::Dialog &p) {
        type(p, kTop, u"12"_s);
        leave(p);
        EXPECT_EQ(focusedId(p), kBottom);
        keys(u"15"_s);
        leave(p);
        EXPECT_EQ(focusedId(p), kLeft);
        keys(u"2050"_s);
        leave(p);
        EXPECT_EQ(focusedId(p), kRight);
        keys(u"10"_s);
        click(p, kOk);
    });
    ASSERT_TRUE(kit::choosePrinter());
    const QMarginsF margins = kit::currentPrinter().layout.margins(QPageLayout::Millimeter);
    EXPECT_EQ(margins, QMarginsF(20.5, 12, 10, 15));
    kit::PagePrinter printer;
    printer.beginDocument(u"Relação"_s, false);
    EXPECT_NEAR(printer.pageSizeMm().width(), 210 - 30.5, 0.01);
    EXPECT_NEAR(printer.pageSizeMm().height(), 297 - 27, 0.01);
}

// The preview's print button: the current page alone, or a range of its pages, goes to the
// printer, the pages chosen by the preview and not by the print system; a PDF file chosen there
// gets the paper chosen.
TEST_P(PrinterDialog, ThePreviewPrintsThePagesChosenInItsDialog)
{
    const QString pdf = dir.filePath(u"relacao.pdf"_s);
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) {
        preview.showPage(3);
        Script script;
        script.onDialog(u"fImprimir"_s, [&](kit::Dialog &d) {
            EXPECT_TRUE(d.control(kCurrent)->isEnabled());
            click(d, kCurrent);
            click(d, kConfirm);
        });
        preview.print();
        ASSERT_TRUE(cups.waitForOutput(kLaser).startsWith("%PDF")) << cups.log().toStdString();
        EXPECT_EQ(testdata::pdfPages(cups.deviceFile(kLaser)), 1) << "the current page";
        EXPECT_FALSE(cups.newestJob(kLaser).contains(u"page-ranges"_s));
        QFile::remove(cups.deviceFile(kLaser));

        script.onDialog(u"fImprimir"_s, [&](kit::Dialog &d) {
            choose(d, kPrinter, u"Arquivo PDF"_s);
            type(d, kFile, pdf);
            click(d, kRange);
            type(d, kRanges, u"2-5"_s);
            click(d, kConfirm);
            EXPECT_TRUE(d.isVisible()) << "a range past the last page is refused";
            type(d, kRanges, u"2,4"_s);
            click(d, kProperties);
            click(d, kConfirm);
        });
        script.box(kit::BoxKind::Alert, u"Informe as páginas a imprimir como no exemplo 1-3,5, de 1 a 4."_s);
        script.onDialog(u"fImprimir_Propriedades"_s, [&](kit::Dialog &p) {
            EXPECT_FALSE(p.control(kPriority)->isEnabled()) << "a PDF file has no job";
            choose(p, kPaper, u"A3 (297 x 420 mm)"_s);
            click(p, kOk);
        });
        preview.print();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(kit::currentPrinter(), kit::PrinterChoice()) << "the preview's choice is its own";
    });
    EXPECT_TRUE(printPages(4, true).sent);
    EXPECT_EQ(testdata::pdfPages(pdf), 2);
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished(60000);
    EXPECT_TRUE(info.readAllStandardOutput().contains("(A3)")) << "the paper chosen for the file";
}

// With the dialog open, the scheduler stops: picking another printer, opening its properties and
// pressing "Imprimir" (from the preview, which prints at once) never hold the window's thread more
// than half a second; the printer picked is told as not answering within the short wait for it,
// and the print within the wait for a step of a job. Nothing is printed once it is back.
TEST_P(PrinterDialog, AStoppedPrintSystemNeverHoldsTheWindow)
{
    const kit::PrintWaits waits{1500, 2000, 1000};
    kit::setPrintWaits(waits);
    constexpr qint64 kSlackMs = 3000;
    TimedScript script;
    qint64 picked = -1, printed = -1;
    std::optional<testsupport::WindowStalls> stalls;
    script.onDialog(u"fImprimir"_s, [&](kit::Dialog &d) {
        cups.pause();
        stalls.emplace(testsupport::WindowStalls::Count::Sleep, 20);
        picked = script.clock.elapsed();
        choose(d, kPrinter, kStore);
        EXPECT_EQ(value(d, kPrinter).toStdString(), kStore.toStdString()) << "the printer picked stays picked";
        click(d, kProperties);
        printed = script.clock.elapsed();
        click(d, kConfirm);
    });
    script.box(kit::BoxKind::Stop, u"Não foi possível consultar a impressora \"Deposito\"; as opções mostradas são "
                                   u"as que o serviço de impressão informou antes.\n"_s +
                                       kit::printServiceSilent(kit::noAnswerWithin(waits.probeMs)));
    script.onDialog(u"fImprimir_Propriedades"_s, [&](kit::Dialog &p) {
        EXPECT_EQ(items(p, kPaper).size(), 3u) << "its papers, from the list read before";
        EXPECT_FALSE(p.control(kPagesPerSheet)->isHidden());
        click(p, kOk);
    });
    script.box(kit::BoxKind::Stop,
               u"Não foi possível imprimir.\n"_s + kit::printServiceSilent(kit::noAnswerWithin(waits.answerMs)));
    kit::PagePrinter::setPreviewSeam([&](kit::PagePreview &preview) { preview.print(); });
    EXPECT_TRUE(printPages(2, true).sent);
    ASSERT_TRUE(stalls.has_value());
    RecordProperty("longest_stall_ms", int(stalls->longestMs()));
    EXPECT_EQ(stalls->stallsOver(500), 0) << "the window's thread was held " << stalls->longestMs() << " ms";
    stalls.reset();
    EXPECT_TRUE(script.done());
    ASSERT_EQ(script.at.size(), 2);
    RecordProperty("printer_told_after_ms", int(script.at[0] - picked));
    RecordProperty("print_told_after_ms", int(script.at[1] - printed));
    EXPECT_LT(script.at[0] - picked, waits.probeMs + kSlackMs) << "the printer picked told too late";
    EXPECT_LT(script.at[1] - printed, waits.answerMs + kSlackMs) << "the print told too late";
    cups.resume();
    EXPECT_TRUE(kit::waitForPrintCalls(15000));
    QThread::msleep(300);
    for (const QString &queue : {kLaser, kLabels})
        EXPECT_FALSE(QFile::exists(cups.deviceFile(queue))) << queue.toStdString() << " printed";
}

INSTANTIATE_TEST_SUITE_P(Locales, PrinterDialog, ::testing::ValuesIn(testsupport::kUserLocales),
                         [](const auto &info) { return std::string(info.param).substr(0, 1) == "p" ? "pt_BR" : "C"; });
