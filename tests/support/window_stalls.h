// How long the window's thread was held: a timer on the thread ticks every 20 ms, and each gap
// between two ticks, less the time the thread ran or stood ready to run meanwhile (the system's
// scheduling figures for it), is a stall, as a call that blocks the thread makes it sleep; a machine
// too loaded to run the thread soon does not count. stallsOver(ms) counts the stalls longer than ms.
// What the test does on purpose (stopping the scheduler) is left out with forget().
//     testsupport::WindowStalls stalls;  ... the work ...  EXPECT_LT(stalls.longestMs(), 500);
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTimer>

#include <algorithm>

namespace testsupport {

class WindowStalls {
  public:
    explicit WindowStalls(int tickMs = 20)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        forget();
        timer_.start(tickMs);
    }
    qint64 longestMs()
    {
        tick();
        return longest_;
    }
    int stallsOver(qint64 ms)
    {
        tick();
        return int(std::count_if(stalls_.cbegin(), stalls_.cend(), [ms](qint64 s) { return s > ms; }));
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
        QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> figures = stat.readAll().split(' ');
        return figures.size() < 2 ? 0 : figures[0].toLongLong() + figures[1].toLongLong();
    }
    void tick()
    {
        const qint64 gapMs = (since_.nsecsElapsed() - (scheduledNs() - scheduled_)) / 1000000;
        longest_ = std::max(longest_, gapMs);
        stalls_.append(gapMs);
        forget();
    }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 scheduled_ = 0;
    qint64 longest_ = 0;
    QList<qint64> stalls_;
};

} // namespace testsupport
