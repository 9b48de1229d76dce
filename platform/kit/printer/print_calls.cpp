#include "platform/kit/printer/print_calls.h"

#include "platform/kit/progress_box.h"

#include <QDeadlineTimer>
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

bool awaitCall(CallState &state, int deadlineMs)
{
    const QDeadlineTimer deadline(std::max(0, deadlineMs));
    QCoreApplication *app = QCoreApplication::instance();
    const bool windows = app && QThread::currentThread() == app->thread();
    // Shown only when the wait goes on (progress_box.h): the seconds waited so far.
    std::optional<ProgressBox> box;
    if (windows)
        box.emplace(QStringLiteral("Aguardando o serviço de impressão..."), QStringLiteral("Segundos de espera: %1"),
                    QStringLiteral("bmpImprimir"), kWaitBoxAfterMs);
    std::unique_lock lock(state.mutex);
    const auto begun = std::chrono::steady_clock::now();
    while (!state.done) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        state.answered.wait_for(lock,
                                std::min<std::chrono::milliseconds>(kRepaintEvery, std::chrono::milliseconds(left)));
        if (state.done || !windows)
            continue;
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        box->step(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun).count());
        lock.lock();
    }
    return true;
}

} // namespace detail

} // namespace kit
