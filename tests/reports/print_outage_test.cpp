// A print system that falls silent halfway, against the test's own CUPS scheduler, in each of the
// users' locales, for labels, a text report and a graphic report: the scheduler killed during the
// document and at its end; stopped before printing, at the job's creation, during the document and
// at its end (and let go once the program has answered); a port that takes connections and never
// answers; a port where nothing listens. In every case nothing counts as printed without the print
// system's answer (the labels stay queued, the report says it was not printed), one box says the
// print service did not answer, with the job's number and name where one may be left in the queue, the
// answer comes within its bound of the fault, and no call to the print system holds the window's
// thread more than half a second. Once the scheduler is back nothing of it has printed and no job
// of the program's is left in the queue but the one the box named; no call into the print system
// is left running.
#include "print_job_fixture.h"

#include "tests/support/silent_print_server.h"

#include <QRegularExpression>
#include <QThread>

#include <optional>

using namespace print_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the answer may take beyond the program's own waits (the rest of a report made, a loaded
// machine).
constexpr qint64 kSlackMs = 5000;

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

// What the box says the print service did: the reason it gives and the job it names (number and
// name), if any.
struct SilentBox {
    bool matches = false;
    QString reason;
    std::optional<int> job;
    QString name;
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
        static const QRegularExpression named(u"nº (\\d+) \\(\"([^\"]+)\"\\) "_s);
        const auto n = named.match(match.captured(2));
        if (!n.hasMatch() || match.captured(2) != kit::jobMayRemain(kQueue, n.captured(1).toInt(), n.captured(2)))
            return out;
        out.job = n.captured(1).toInt();
        out.name = n.captured(2);
    }
    out.matches = kit::printServiceSilent(out.reason) +
                      (out.job ? u'\n' + kit::jobMayRemain(kQueue, *out.job, out.name) : QString()) ==
                  text.mid(heading.size() + 1);
    return out;
}

class PrintOutage : public PrintJobs {};

} // namespace

TEST_P(PrintOutage, NothingCountsAsPrintedWithoutTheAnswerAndNothingHoldsTheWindow)
{
    if (kind() == Kind::Labels)
        queueLabels();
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
        // The job named is the job of that number, whatever number a scheduler started again hands
        // out next.
        if (box.job) {
            const auto jobs = cups.jobs(kQueue);
            const auto named = std::find_if(jobs.cbegin(), jobs.cend(), [&box](const auto &job) {
                return job.value(u"job-id"_s).toInt() == *box.job;
            });
            ASSERT_NE(named, jobs.cend());
            EXPECT_EQ(named->value(u"job-name"_s).toStdString(), box.name.toStdString());
        }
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

INSTANTIATE_TEST_SUITE_P(LocalesAndKinds, PrintOutage, printJobKinds(), kindName);
