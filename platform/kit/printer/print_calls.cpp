#include "platform/kit/printer/print_calls.h"

#include "platform/kit/progress_box.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kit {

namespace {

struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};
Running &running()
{
    // Never destroyed: a call given up on may still end while the program ends.
    static Running *r = new Running;
    return *r;
}

std::mutex waitsMutex;
PrintWaits &waits()
{
    static PrintWaits w;
    return w;
}

// How often the waiting thread lets the windows repaint.
constexpr auto kRepaintEvery = std::chrono::milliseconds(20);
// A wait longer than this shows its box.
constexpr int kWaitBoxAfterMs = 1000;

// When the window's thread last let the windows repaint while it waited for the print system.
QElapsedTimer &lastRepaint()
{
    static QElapsedTimer clock;
    return clock;
}
bool repaintDue() { return !lastRepaint().isValid() || lastRepaint().elapsed() >= kRepaintEvery.count(); }
// No input reaches the windows, so nothing else runs in the middle of a job.
void repaint()
{
    lastRepaint().start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

PrintWaits printWaits()
{
    const std::lock_guard lock(waitsMutex);
    return waits();
}

void setPrintWaits(const PrintWaits &w)
{
    const std::lock_guard lock(waitsMutex);
    waits() = w;
}

int printCallsRunning()
{
    Running &r = running();
    const std::lock_guard lock(r.mutex);
    return r.count;
}

bool waitForPrintCalls(int ms)
{
    Running &r = running();
    std::unique_lock lock(r.mutex);
    return r.ended.wait_for(lock, std::chrono::milliseconds(ms), [&r] { return r.count == 0; });
}

namespace detail {

void startCall(std::function<void()> work)
{
    Running &r = running();
    {
        const std::lock_guard lock(r.mutex);
        ++r.count;
    }
    std::thread([work = std::move(work)]() mutable {
        work();
        work = nullptr; // what the call held goes before it counts as ended
        Running &r = running();
        const std::lock_guard lock(r.mutex);
        --r.count;
        r.ended.notify_all();
    }).detach();
}

bool awaitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &woken, const std::function<bool()> &done,
                const std::function<quint64()> &progress, int deadlineMs)
{
    QDeadlineTimer deadline(std::max(0, deadlineMs));
    QCoreApplication *app = QCoreApplication::instance();
    const bool windows = app && QThread::currentThread() == app->thread();
    // Shown only when the wait goes on (progress_box.h): the seconds waited so far. Most waits end
    // at once (a piece of a document passed on), so it is made only once one goes on.
    std::optional<ProgressBox> box;
    const auto begun = std::chrono::steady_clock::now();
    quint64 seen = progress();
    // Many short waits in a row, as a long document goes out, let the windows repaint as one long
    // one does.
    const auto repaintIfDue = [&] {
        if (!windows || !repaintDue())
            return;
        const auto waited = std::chrono::steady_clock::now() - begun;
        if (!box && waited >= kRepaintEvery)
            box.emplace(QStringLiteral("Aguardando o serviço de impressão..."),
                        QStringLiteral("Segundos de espera: %1"), QStringLiteral("bmpImprimir"),
                        std::max(0, kWaitBoxAfterMs -
                                        int(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count())));
        lock.unlock();
        repaint();
        if (box)
            box->step(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
        lock.lock();
    };
    while (!done()) {
        if (const quint64 now = progress(); now != seen) {
            seen = now;
            deadline.setRemainingTime(std::max(0, deadlineMs));
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        woken.wait_for(lock, std::min<std::chrono::milliseconds>(kRepaintEvery, std::chrono::milliseconds(left)));
        repaintIfDue();
    }
    repaintIfDue();
    return true;
}

bool awaitCall(CallState &state, int deadlineMs)
{
    std::unique_lock lock(state.mutex);
    return awaitUntil(
        lock, state.answered, [&state] { return state.done; }, [] { return quint64(0); }, deadlineMs);
}

} // namespace detail

// The calls of a line and their thread's state, shared by the line and its thread.
struct CallLine::Line {
    std::mutex mutex;
    std::condition_variable posted, ended;
    std::deque<std::pair<std::function<void()>, qint64>> calls;
    qint64 weight = 0; // of the calls not yet run
    int running = 0;   // calls taken and not yet ended
    quint64 endedCount = 0;
    bool closing = false;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            posted.wait(lock, [this] { return !calls.empty() || closing; });
            if (calls.empty())
                return;
            auto [call, callWeight] = std::move(calls.front());
            calls.pop_front();
            ++running;
            lock.unlock();
            call();
            call = nullptr; // what the call held goes before it counts as ended
            lock.lock();
            --running;
            weight -= callWeight;
            ++endedCount;
            ended.notify_all();
        }
    }
};

CallLine::CallLine() : line_(std::make_shared<Line>())
{
    detail::startCall([line = line_] { line->run(); });
}

CallLine::~CallLine()
{
    const std::lock_guard lock(line_->mutex);
    line_->closing = true;
    line_->posted.notify_all();
}

void CallLine::post(std::function<void()> call, qint64 weight)
{
    const std::lock_guard lock(line_->mutex);
    line_->calls.emplace_back(std::move(call), weight);
    line_->weight += weight;
    line_->posted.notify_all();
}

bool CallLine::await(qint64 weight, int deadlineMs)
{
    Line &line = *line_;
    std::unique_lock lock(line.mutex);
    return detail::awaitUntil(
        lock, line.ended,
        [&line, weight] { return weight < 0 ? line.calls.empty() && line.running == 0 : line.weight <= weight; },
        [&line] { return line.endedCount; }, deadlineMs);
}

void CallLine::abandon(std::function<void()> last)
{
    const std::lock_guard lock(line_->mutex);
    for (const auto &dropped : line_->calls)
        line_->weight -= dropped.second;
    line_->calls.clear();
    line_->calls.emplace_back(std::move(last), 0);
    line_->posted.notify_all();
}

} // namespace kit
