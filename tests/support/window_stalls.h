// How long the window's thread went without handling its events, while the meter lived: each gap
// between the ticks of a timer on the thread, less the time the thread ran or stood ready to run
// meanwhile (the system's scheduling figures for it), as a call that blocks the thread makes it
// sleep; a machine too loaded to run the thread soon does not count. Counting the thread's running
// time too (Count::Everything) measures how long the window went without repainting, busy or
// asleep. What the test does on purpose (stopping or killing the scheduler) is left out with
// forget().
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
    enum class Count { Sleep, Everything };
    explicit WindowStalls(Count count = Count::Sleep, int tickMs = 10) : count_(count)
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
    // Gaps longer than ms, so far.
    int stallsOver(qint64 ms)
    {
        tick();
        return int(std::count_if(gaps_.cbegin(), gaps_.cend(), [ms](qint64 gap) { return gap > ms; }));
    }
    void forget()
    {
        since_.start();
        scheduled_ = scheduledNs();
    }

  private:
    // Nanoseconds the thread has run and stood ready to run (0 where the system does not say).
    qint64 scheduledNs() const
    {
        if (count_ == Count::Everything)
            return 0;
        QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> figures = stat.readAll().split(' ');
        return figures.size() < 2 ? 0 : figures[0].toLongLong() + figures[1].toLongLong();
    }
    void tick()
    {
        const qint64 gap = (since_.nsecsElapsed() - (scheduledNs() - scheduled_)) / 1000000;
        gaps_.append(gap);
        longest_ = std::max(longest_, gap);
        forget();
    }

    Count count_;
    QTimer timer_;
    QElapsedTimer since_;
    qint64 scheduled_ = 0;
    qint64 longest_ = 0;
    QList<qint64> gaps_;
};

} // namespace testsupport
