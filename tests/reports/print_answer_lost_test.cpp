// An answer of the print system lost on the way, for labels, a text report and a graphic report,
// in each of the users' locales, against the test's own CUPS scheduler: a network that loses the
// answer to the job's creation, to its document's end or to its release (the connection cut, or
// left silent) while the scheduler goes on; and the scheduler stopped at the release until the
// program has answered. What the program tells is what the scheduler did, as its printer received
// it: printed (the labels leave the queue, the report counts as printed, no box), not printed
// (nothing reached the printer, ever; the labels stay), or that the job, named by number and name,
// may have been printed, never that nothing was printed. No call into the print system is left
// running.
#include "print_job_fixture.h"

#include "tests/support/ipp_proxy.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/silent_print_server.h"

#include <QThread>

using namespace print_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the answer may take beyond the program's own waits (the rest of a report made, a loaded
// machine).
constexpr qint64 kSlackMs = 5000;

enum class Told { Printed, NotPrinted, MayHavePrinted };

// The sheets of the labels queued: 300 on sheets of 27.
constexpr int kLabelSheets = 12;

class AnswerLost : public PrintJobs {
  public:
    // What the box (if any) tells of the print.
    Told told(bool printed, const reports_test::RecordingSeam &seam) const
    {
        if (printed)
            return Told::Printed;
        if (!seam.boxes.isEmpty() && seam.boxes[0].text.startsWith(mayHavePrintedHeading() + u'\n'))
            return Told::MayHavePrinted;
        return Told::NotPrinted;
    }

    // Once the scheduler has no job of the program's on its way to the printer (held ones never
    // go without a release): what the printer received, empty when nothing.
    QByteArray received()
    {
        QElapsedTimer settling;
        settling.start();
        while (!jobsOnTheirWay().isEmpty() && settling.elapsed() < 20000)
            QThread::msleep(100);
        QThread::msleep(300);
        QFile out(cups.deviceFile(kQueue));
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    // The document whole, as the program made it: a report's text to its last page's form feed, a
    // PDF to its end (pdfinfo reads no part of one), with every sheet of the labels.
    bool whole(const QByteArray &bytes) const
    {
        if (kind() == Kind::TextReport)
            return bytes.endsWith('\f') && bytes.count('\f') > 10;
        const int pages = testdata::pdfPages(cups.deviceFile(kQueue));
        return bytes.trimmed().endsWith("%%EOF") && (kind() == Kind::Labels ? pages == kLabelSheets : pages > 1);
    }

    QList<int> jobsOnTheirWay()
    {
        QList<int> going;
        for (const auto &job : cups.jobs(kQueue))
            if (job.value(u"job-state"_s) == u"pending" || job.value(u"job-state"_s) == u"processing")
                going.append(job.value(u"job-id"_s).toInt());
        return going;
    }

    // The box of a job that may have been printed: it names the job by the number and the name the
    // scheduler holds for it.
    void expectNamedMayHavePrinted(const QString &text, const QString &reason)
    {
        const auto jobs = cups.jobs(kQueue);
        ASSERT_FALSE(jobs.isEmpty());
        const int id = jobs.last().value(u"job-id"_s).toInt();
        const QString name = jobs.last().value(u"job-name"_s);
        EXPECT_EQ(text.toStdString(),
                  (mayHavePrintedHeading() + u'\n' + kit::jobMayHavePrinted(kQueue, id, name, reason)).toStdString());
    }

    // The scheduler's jobs of the case gone, and what the printer got, so the next case starts
    // clean; the labels queued again.
    void nextCase()
    {
        for (const int job : jobsLeft())
            cups.cancelJob(job);
        QFile::remove(cups.deviceFile(kQueue));
        if (kind() == Kind::Labels && labelsQueued() == 0)
            queueLabels();
    }
};

struct Loss {
    const char *name;
    ipp_op_t answerTo;
    testsupport::IppProxy::After after;
    // What the scheduler has done by the time the program asks: a job whose release it took
    // prints on, one that got no release waits held and is cancelled.
    std::optional<Told> told; // nothing where the scheduler's pace decides
};

const Loss kLosses[] = {
    {"the creation's answer, the connection cut", IPP_OP_CREATE_JOB, testsupport::IppProxy::Cut, Told::NotPrinted},
    {"the creation's answer, the connection silent", IPP_OP_CREATE_JOB, testsupport::IppProxy::Hang, Told::NotPrinted},
    {"the document end's answer, the connection cut", IPP_OP_SEND_DOCUMENT, testsupport::IppProxy::Cut,
     Told::NotPrinted},
    {"the document end's answer, the connection silent", IPP_OP_SEND_DOCUMENT, testsupport::IppProxy::Hang,
     Told::NotPrinted},
    // Asked at once, the job may still wait for the printer: cancelled then, or printed.
    {"the release's answer, the connection cut", IPP_OP_RELEASE_JOB, testsupport::IppProxy::Cut, std::nullopt},
    {"the release's answer, the connection silent", IPP_OP_RELEASE_JOB, testsupport::IppProxy::Hang, Told::Printed},
};

} // namespace

TEST_P(AnswerLost, WhatIsToldIsWhatTheSchedulerDid)
{
    if (kind() == Kind::Labels)
        queueLabels();
    const int queued = labelsQueued();
    for (const Loss &loss : kLosses) {
        SCOPED_TRACE(loss.name);
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        bool printed = false;
        TimedSeam seam;
        seam.clock.start();
        {
            testsupport::IppProxy proxy(cups.port(), loss.answerTo, loss.after);
            ASSERT_TRUE(proxy.ready());
            testsupport::PrintServerAt there(proxy.server());
            printed = print(seam);
            EXPECT_TRUE(proxy.lostIt()) << "the answer was never lost";
        }
        const Told outcome = told(printed, seam);
        if (loss.told) {
            EXPECT_EQ(int(outcome), int(*loss.told));
        }
        EXPECT_LT(QDateTime::currentMSecsSinceEpoch() - started, kWaits.answerMs + kWaits.cancelMs + kSlackMs + 4000);
        const QByteArray got = received();
        switch (outcome) {
        case Told::Printed:
            EXPECT_TRUE(seam.boxes.isEmpty()) << seam.boxes.value(0).text.toStdString();
            EXPECT_TRUE(whole(got)) << "told as printed; the printer got " << got.size() << " bytes";
            if (kind() == Kind::Labels) {
                EXPECT_EQ(labelsQueued(), 0);
            }
            break;
        case Told::NotPrinted:
            ASSERT_EQ(seam.boxes.size(), 1);
            EXPECT_TRUE(seam.boxes[0].text.startsWith(heading() + u'\n')) << seam.boxes[0].text.toStdString();
            EXPECT_TRUE(got.isEmpty()) << "told as not printed; the printer got " << got.size() << " bytes";
            if (kind() == Kind::Labels) {
                EXPECT_EQ(labelsQueued(), queued);
            }
            break;
        case Told::MayHavePrinted: // whatever the printer got, it was told
            ASSERT_EQ(seam.boxes.size(), 1);
            if (kind() == Kind::Labels) {
                EXPECT_EQ(labelsQueued(), queued);
            }
            break;
        }
        EXPECT_TRUE(kit::waitForPrintCalls(15000)) << kit::printCallsRunning() << " calls into the print system left";
        nextCase();
    }
}

// The scheduler stopped as the release goes, past the program's wait for it, and let go once the
// program has answered: the program cannot know whether the release took, and says that the job,
// named, may have been printed, and what to check.
TEST_P(AnswerLost, AReleaseNotAnsweredInTimeIsToldAsPerhapsPrinted)
{
    if (kind() == Kind::Labels)
        queueLabels();
    const int queued = labelsQueued();
    TimedSeam seam;
    seam.clock.start();
    qint64 stoppedAt = -1;
    kit::setJobStepSeam([&](kit::JobStep step, int) {
        if (step == kit::JobStep::Release && stoppedAt < 0) {
            stoppedAt = seam.clock.elapsed();
            cups.pause();
        }
    });
    GapMeter gaps;
    const bool printed = print(seam);
    const qint64 longestGap = gaps.longestMs();
    kit::setJobStepSeam({});
    cups.resume();

    EXPECT_FALSE(printed);
    ASSERT_GE(stoppedAt, 0) << "no release";
    ASSERT_EQ(seam.boxes.size(), 1);
    expectNamedMayHavePrinted(seam.boxes[0].text, kit::noAnswerWithin(kWaits.answerMs));
    EXPECT_FALSE(seam.boxes[0].text.contains(u"nada foi impresso"_s));
    EXPECT_LT(seam.at[0] - stoppedAt, kWaits.answerMs + kWaits.cancelMs + kSlackMs);
    EXPECT_LT(longestGap, 500) << "the window's thread was held (ms)";
    if (kind() == Kind::Labels) {
        EXPECT_EQ(labelsQueued(), queued) << "the labels stay queued";
    }
    received(); // the scheduler let go: whatever it prints now, the box said it might
    EXPECT_TRUE(kit::waitForPrintCalls(15000)) << kit::printCallsRunning() << " calls into the print system left";
}

INSTANTIATE_TEST_SUITE_P(LocalesAndKinds, AnswerLost, printJobKinds(), kindName);
