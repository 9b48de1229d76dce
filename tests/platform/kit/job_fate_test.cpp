// What becomes of a job whose answer was lost, asked of the test's own CUPS scheduler: a job
// printed is left alone and counts as printed; one waiting (held, or pending for a stopped printer)
// is cancelled and counts as not printed, and never prints; one cancelled in the queue counts as
// not printed; a job the scheduler does not know, or a scheduler stopped, gives no fate, within the
// wait given.
#include "platform/kit/printer/job_fate.h"
#include "platform/kit/printer/print_spooler.h"

#include "tests/support/cups_scheduler.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using kit::cups::JobFate;

namespace {

const QString kQueue = u"Laser"_s, kStopped = u"Parada"_s;

class JobFates : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kStopped)) << cups.log().toStdString();
        ASSERT_TRUE(cups.stopPrinter(kStopped)) << cups.log().toStdString();
    }

    // A job of a page of text sent whole to queue; held where asked. Its number.
    static int sendJob(const QString &queue, bool held)
    {
        kit::SpoolOptions options;
        options.destination = queue;
        options.title = u"Relação"_s;
        options.raw = true;
        if (held)
            options.dialogOptions = {{u"job-hold-until"_s, u"indefinite"_s}};
        kit::SpoolerJob job(options);
        job.write("Linha 1\r\n\f");
        const kit::SpoolAnswer answer = job.finish();
        EXPECT_TRUE(answer.accepted()) << answer.problem.toStdString();
        return answer.jobId;
    }

    kit::cups::Destination destination(const QString &queue) const
    {
        kit::cups::Link link(5000, 5);
        kit::cups::Destination out;
        EXPECT_TRUE(kit::cups::findDestination(link, queue, out).answered());
        return out;
    }

    QString stateOf(const QString &queue, int job) const
    {
        for (const auto &attributes : cups.jobs(queue))
            if (attributes.value(u"job-id"_s).toInt() == job)
                return attributes.value(u"job-state"_s);
        return {};
    }

    testsupport::CupsScheduler cups;
};

} // namespace

TEST_F(JobFates, AJobPrintedIsLeftAloneAndOneWaitingIsCancelledBeforeItPrints)
{
    struct Case {
        const char *what;
        QString queue;
        std::function<int(testsupport::CupsScheduler &)> job;
        JobFate fate;
        const char *stateAfter;
    };
    const Case cases[] = {
        {"held, never released", kQueue, [](testsupport::CupsScheduler &) { return sendJob(kQueue, true); },
         JobFate::NotPrinted, "canceled"},
        {"printed", kQueue,
         [](testsupport::CupsScheduler &cups) {
             const int id = sendJob(kQueue, false);
             EXPECT_FALSE(cups.waitForOutput(kQueue).isEmpty()) << cups.log().toStdString();
             return id;
         },
         JobFate::Printed, "completed"},
        {"cancelled in the queue", kQueue,
         [](testsupport::CupsScheduler &cups) {
             const int id = sendJob(kQueue, true);
             EXPECT_TRUE(cups.cancelJob(id));
             return id;
         },
         JobFate::NotPrinted, "canceled"},
        {"pending for a stopped printer", kStopped,
         [](testsupport::CupsScheduler &) { return sendJob(kStopped, false); }, JobFate::NotPrinted, "canceled"},
        {"a number the scheduler does not know", kQueue, [](testsupport::CupsScheduler &) { return 9999; },
         JobFate::Unknown, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(cups.deviceFile(kQueue));
        const int job = c.job(cups);
        ASSERT_GT(job, 0);
        const bool printedBefore = QFile::exists(cups.deviceFile(c.queue));
        EXPECT_EQ(int(kit::cups::settleJob(destination(c.queue), job, 5000, 5)), int(c.fate));
        EXPECT_EQ(stateOf(c.queue, job).toStdString(), c.stateAfter);
        // Nothing waiting prints once settled: the stopped printer let go, the held job as it was.
        if (c.queue == kStopped) {
            ASSERT_TRUE(cups.startPrinter(kStopped));
        }
        QThread::msleep(500);
        EXPECT_EQ(QFile::exists(cups.deviceFile(c.queue)), printedBefore);
        if (c.queue == kStopped) {
            ASSERT_TRUE(cups.stopPrinter(kStopped));
        }
    }
}

TEST_F(JobFates, AStoppedSchedulerGivesNoFateWithinTheWait)
{
    const int job = sendJob(kQueue, true);
    const kit::cups::Destination where = destination(kQueue);
    cups.pause();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(int(kit::cups::settleJob(where, job, 1000, 1)), int(JobFate::Unknown));
    EXPECT_LT(clock.elapsed(), 4000);
    cups.resume();
    EXPECT_EQ(stateOf(kQueue, job).toStdString(), "pending-held") << "nothing was done to it";
}
