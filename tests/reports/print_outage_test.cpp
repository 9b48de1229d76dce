// A print system that falls silent halfway, against the test's own CUPS scheduler, in each of the
// users' locales, for labels, a text report and a graphic report: the scheduler killed during the
// document and at its end; stopped before printing, at the job's creation, during the document and
// at its end (and let go once the program has answered); a port that takes connections and never
// answers; a port where nothing listens. In every case nothing counts as printed without the print
// system's answer (the labels stay queued, the report says it was not printed), one box says the
// print service did not answer, with the job's number where one may be left in the queue, the
// answer comes within its bound of the fault, and no call to the print system holds the window's
// thread more than half a second. Once the scheduler is back nothing of it has printed and no job
// of the program's is left in the queue but the one the box named; no call into the print system
// is left running.
#include "labels/label_fixture.h"
#include "report_test_support.h"

#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/progress_box.h"
#include "reports/keys/dispatcher.h"
#include "reports/labels/label_print.h"
#include "reports/labels/label_texts.h"

#include "tests/support/cups_scheduler.h"
#include "tests/support/print_system_words.h"
#include "tests/support/silent_print_server.h"
#include "tests/support/user_locale.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

using namespace labels_test;
using reports::labels::LabelRun;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kQueue = u"Saida"_s;
const QString kReport = u"Itens Estoque Custo I Desc"_s;
// Short waits, so that a table of outages runs in seconds; the program's own are longer.
const kit::PrintWaits kWaits{2000, 3000, 2000};
// What the answer may take beyond the program's own waits (the rest of a report made, a loaded
// machine).
constexpr qint64 kSlackMs = 5000;

enum class Kind { Labels, TextReport, GraphicReport };

// Where the print system falls silent.
enum class Fault {
    KilledDuringDocument,
    KilledAtEnd,
    StoppedBefore,
    StoppedAtCreation,
    StoppedDuringDocument,
    StoppedAtEnd,
    SilentPort,
    NothingListens,
};

struct Outage {
    const char *name;
    Fault fault;
};

const Outage kOutages[] = {
    {"scheduler killed during the document", Fault::KilledDuringDocument},
    {"scheduler killed at the document's end", Fault::KilledAtEnd},
    {"scheduler stopped before printing", Fault::StoppedBefore},
    {"scheduler stopped at the job's creation", Fault::StoppedAtCreation},
    {"scheduler stopped during the document", Fault::StoppedDuringDocument},
    {"scheduler stopped at the document's end", Fault::StoppedAtEnd},
    {"a port that takes connections and never answers", Fault::SilentPort},
    {"a port where nothing listens", Fault::NothingListens},
};

// The boxes shown, each with the time it came.
class TimedSeam : public reports_test::RecordingSeam {
  public:
    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override
    {
        at.append(clock.elapsed());
        return RecordingSeam::answerBox(kind, text, title);
    }
    QElapsedTimer clock;
    QList<qint64> at;
};

// The longest time the window's thread slept without handling its events (as a call that blocks
// it makes it sleep), while the meter lived: each gap between the ticks of a timer on the thread,
// less the time the thread ran or stood ready to run (the system's scheduling figures for it), so
// that a machine too loaded to run it soon does not count as a block. The test's own stopping and
// killing of the scheduler is not counted (forget).
class GapMeter {
  public:
    GapMeter()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        forget();
        timer_.start(10);
    }
    qint64 longestMs()
    {
        tick();
        return longest_;
    }
    void forget()
    {
        since_.start();
        scheduled_ = scheduledNs();
    }

  private:
    // Nanoseconds the thread has run and stood ready to run (0 where the system does not say).
    static qint64 scheduledNs()
    {
        QFile stat(u"/proc/thread-self/schedstat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> figures = stat.readAll().split(' ');
        return figures.size() < 2 ? 0 : figures[0].toLongLong() + figures[1].toLongLong();
    }
    void tick()
    {
        const qint64 gapNs = since_.nsecsElapsed();
        const qint64 scheduled = scheduledNs();
        longest_ = std::max(longest_, (gapNs - (scheduled - scheduled_)) / 1000000);
        forget();
    }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 scheduled_ = 0;
    qint64 longest_ = 0;
};

// What the box says the print service did: the reason it gives and the job it names, if any.
struct SilentBox {
    bool matches = false;
    QString reason;
    std::optional<int> job;
};

SilentBox readSilentBox(const QString &text, const QString &heading)
{
    static const QRegularExpression shape(u"^Motivo: ([^\\n]+)(?:\\n(.+))?$"_s);
    const QString silent = kit::printServiceSilent(u"@"_s);
    const QString before = heading + u'\n' + silent.left(silent.indexOf(u"Motivo: @"_s));
    SilentBox out;
    if (!text.startsWith(before))
        return out;
    const auto match = shape.match(text.mid(before.size()));
    if (!match.hasMatch())
        return out;
    out.reason = match.captured(1);
    if (match.hasCaptured(2)) {
        static const QRegularExpression number(u"nº (\\d+) "_s);
        const auto n = number.match(match.captured(2));
        if (!n.hasMatch() || match.captured(2) != kit::jobMayRemain(kQueue, n.captured(1).toInt()))
            return out;
        out.job = n.captured(1).toInt();
    }
    out.matches =
        kit::printServiceSilent(out.reason) + (out.job ? u'\n' + kit::jobMayRemain(kQueue, *out.job) : QString()) ==
        text.mid(heading.size() + 1);
    return out;
}

class PrintOutage : public LabelScreen, public ::testing::WithParamInterface<std::tuple<const char *, Kind>> {
  public:
    void SetUp() override
    {
        LabelScreen::SetUp();
        kit::setPrintServiceSeam({}); // the scheduler itself answers
        ASSERT_TRUE(locale.active()) << locale_;
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        ASSERT_TRUE(cups.setDefault(kQueue)) << cups.log().toStdString();
        kit::setPrintWaits(kWaits);
        // Long work lets the windows paint at once and often, so that only a print call could
        // hold them.
        kit::ProgressBox::setTiming(0, 50);
        kit::PrinterChoice chosen{kQueue, {}, 300};
        chosen.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                    QPageLayout::Millimeter);
        kit::setCurrentPrinter(chosen);
        answerPrinterDialog(chosen);
        core::amb().AMB_TG = kind() == Kind::TextReport ? u"T"_s : u"G"_s;
        core::amb().AMB_PORTA = kQueue;
        core::amb().AMB_IMPRIMIRI = u"N"_s;
        if (kind() != Kind::Labels) {
            // A report of some pages, whose document goes to the print system in several pieces.
            static std::deque<std::string> texts;
            std::vector<stock_report_test::Product> products;
            for (int i = 1; i <= 2500; ++i) {
                const std::string &code = texts.emplace_back(std::to_string(10000 + i));
                const std::string &desc = texts.emplace_back("Produto de teste número " + std::to_string(i));
                products.push_back({code.c_str(), desc.c_str(), "UN", "000001", "A1", 5, 1.25, 2.5, 0, 0});
            }
            addProducts(products);
            core::engine().closeAll();
        }
    }
    void TearDown() override
    {
        kit::setJobStepSeam({});
        kit::setPrintWaits({});
        kit::ProgressBox::setTiming(500, 100);
        LabelScreen::TearDown();
    }

    Kind kind() const { return std::get<1>(GetParam()); }
    testsupport::PrintSystemWords says() const { return testsupport::printSystemWords(locale_); }

    // The box's first line: what did not happen.
    QString heading() const
    {
        return kind() == Kind::Labels ? QString::fromUtf16(reports::labels::texts::kImpressaoFalhou)
                                      : u"Não foi possível imprimir o relatório."_s;
    }

    // Prints the labels or the report; true when it counted as printed: a report that was not
    // printed says so in a box.
    bool print(const reports_test::RecordingSeam &seam)
    {
        if (kind() != Kind::Labels)
            return reports::RELATORIOS(u"I"_s, kReport) && seam.boxes.isEmpty();
        core::OPEN_FILES({u"CBA"_s, u"ETI"_s});
        const auto result = reports::labels::IMPRIMIRCODBAR(u"I"_s, LabelRun{1, 9, 3, 0.72, 0.9, 1, 1});
        core::engine().closeAll();
        return result == reports::labels::PrintResult::Sent;
    }

    // The jobs the scheduler holds that have not ended (cancelled, aborted or done).
    QList<int> jobsLeft()
    {
        QList<int> left;
        for (const auto &job : cups.jobs(kQueue)) {
            const QString state = job.value(u"job-state"_s);
            if (state != u"canceled" && state != u"aborted" && state != u"completed")
                left.append(job.value(u"job-id"_s).toInt());
        }
        return left;
    }

    const char *locale_ = std::get<0>(GetParam());
    testsupport::UserLocale locale{locale_};
    testsupport::CupsScheduler cups;
};

} // namespace

TEST_P(PrintOutage, NothingCountsAsPrintedWithoutTheAnswerAndNothingHoldsTheWindow)
{
    if (kind() == Kind::Labels)
        queue("1", "Parafuso sextavado", "7891000100103", 300, 12.5);
    const auto queuedBefore = storedQueue();
    for (const Outage &outage : kOutages) {
        SCOPED_TRACE(outage.name);
        TimedSeam seam;
        seam.clock.start();
        std::optional<testsupport::SilentPort> port;
        std::optional<testsupport::PrintServerAt> there;
        qint64 faultAt = -1;
        std::optional<GapMeter> gaps;
        const auto fault = [&](bool kill) {
            faultAt = seam.clock.elapsed();
            if (kill)
                cups.crash();
            else
                cups.pause();
            if (gaps)
                gaps->forget();
        };
        switch (outage.fault) {
        case Fault::KilledDuringDocument:
        case Fault::StoppedDuringDocument:
            kit::setJobStepSeam([&, kill = outage.fault == Fault::KilledDuringDocument](kit::JobStep step, int piece) {
                if (step == kit::JobStep::Piece && piece == 2)
                    fault(kill);
            });
            break;
        case Fault::KilledAtEnd:
        case Fault::StoppedAtCreation:
        case Fault::StoppedAtEnd:
            kit::setJobStepSeam([&, kill = outage.fault == Fault::KilledAtEnd,
                                 at = outage.fault == Fault::StoppedAtCreation
                                          ? kit::JobStep::Create
                                          : kit::JobStep::End](kit::JobStep step, int) {
                if (step == at && faultAt < 0)
                    fault(kill);
            });
            break;
        case Fault::StoppedBefore: fault(false); break;
        case Fault::SilentPort:
        case Fault::NothingListens:
            port.emplace(outage.fault == Fault::SilentPort ? testsupport::SilentPort::Listening
                                                           : testsupport::SilentPort::NothingListens);
            ASSERT_TRUE(port->ready());
            there.emplace(port->server());
            faultAt = seam.clock.elapsed();
            break;
        }

        gaps.emplace();
        const qint64 started = seam.clock.elapsed();
        const bool printed = print(seam);
        const qint64 longestGap = gaps->longestMs();
        gaps.reset();
        kit::setJobStepSeam({});

        EXPECT_FALSE(printed);
        ASSERT_EQ(seam.boxes.size(), 1) << (seam.boxes.isEmpty() ? std::string() : seam.boxes[0].text.toStdString());
        const SilentBox box = readSilentBox(seam.boxes[0].text, heading());
        EXPECT_TRUE(box.matches) << seam.boxes[0].text.toStdString();
        ASSERT_GE(faultAt, 0) << "the print system was never made to fail";
        EXPECT_LT(longestGap, 500) << "the window's thread was held (ms)";

        // The reason, the job named, and the time from the fault to the box.
        const bool probed = kind() != Kind::TextReport; // a printer object is set up first
        qint64 within = kWaits.answerMs + kWaits.cancelMs;
        switch (outage.fault) {
        case Fault::KilledDuringDocument:
        case Fault::KilledAtEnd:
            EXPECT_TRUE(box.job.has_value()) << "the job the scheduler had could not be cancelled";
            within = kWaits.cancelMs;
            break;
        case Fault::StoppedBefore:
        case Fault::SilentPort:
            EXPECT_EQ(box.reason, kit::noAnswerWithin(probed ? kWaits.probeMs : kWaits.answerMs));
            EXPECT_FALSE(box.job.has_value());
            within = probed ? kWaits.probeMs : kWaits.answerMs;
            break;
        case Fault::StoppedAtCreation:
            EXPECT_EQ(box.reason, kit::noAnswerWithin(kWaits.answerMs));
            EXPECT_FALSE(box.job.has_value()) << "the creation was not answered: no number to name";
            break;
        case Fault::StoppedDuringDocument:
        case Fault::StoppedAtEnd:
            EXPECT_EQ(box.reason, kit::noAnswerWithin(kWaits.answerMs));
            EXPECT_TRUE(box.job.has_value()) << "a stopped scheduler cannot cancel the job it holds";
            break;
        case Fault::NothingListens:
            EXPECT_EQ(box.reason, says().schedulerGone);
            EXPECT_FALSE(box.job.has_value());
            within = 1000;
            break;
        }
        EXPECT_LT(seam.at[0] - std::max(faultAt, started), within + kSlackMs)
            << "answered too late after the print system fell silent";
        if (kind() == Kind::Labels) {
            EXPECT_EQ(storedQueue().size(), queuedBefore.size()) << "the labels stay queued";
        }

        // The print system back: nothing has printed, and only the job the box named may be left.
        there.reset();
        port.reset();
        if (outage.fault == Fault::KilledDuringDocument || outage.fault == Fault::KilledAtEnd)
            ASSERT_TRUE(cups.restart()) << cups.log().toStdString();
        else
            cups.resume();
        QElapsedTimer settling;
        settling.start();
        QList<int> left;
        do {
            QThread::msleep(100);
            left = jobsLeft();
            left.removeAll(box.job.value_or(-1));
        } while (!left.isEmpty() && settling.elapsed() < 15000);
        EXPECT_TRUE(left.isEmpty()) << left.size() << " jobs of the program's left in the queue, not named by the box";
        EXPECT_TRUE(kit::waitForPrintCalls(15000)) << kit::printCallsRunning() << " calls into the print system left";
        QThread::msleep(300);
        EXPECT_FALSE(QFile::exists(cups.deviceFile(kQueue))) << "something printed";
        // The user cancels the job the box named, as it asks.
        if (box.job && jobsLeft().contains(*box.job)) {
            EXPECT_TRUE(cups.cancelJob(*box.job));
        }
    }

    // And then a print goes through.
    reports_test::RecordingSeam seam;
    EXPECT_TRUE(print(seam));
    EXPECT_TRUE(seam.boxes.isEmpty()) << seam.boxes.value(0).text.toStdString();
    EXPECT_FALSE(cups.waitForOutput(kQueue).isEmpty()) << cups.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(LocalesAndKinds, PrintOutage,
                         ::testing::Combine(::testing::ValuesIn(testsupport::kUserLocales),
                                            ::testing::Values(Kind::Labels, Kind::TextReport, Kind::GraphicReport)),
                         [](const auto &info) {
                             const std::string locale = std::get<0>(info.param)[0] == 'p' ? "pt_BR" : "C";
                             const Kind kind = std::get<1>(info.param);
                             return locale + (kind == Kind::Labels       ? "Labels"
                                              : kind == Kind::TextReport ? "TextReport"
                                                                         : "GraphicReport");
                         });
