// Calls into the print system never hold the window. A scheduler that hangs, dies in the middle of a
// job or stands on a machine switched off must leave the program answering: every call that may
// wait for it (the CUPS library's: a job's steps, the questions about printers) runs on a
// thread of its own while the caller waits for its answer up to a deadline. On the program's own
// thread the windows repaint meanwhile (no input reaches them, so nothing else runs in the middle
// of a job), and a wait that goes on shows a wait box.
//
// A call that does not answer by its deadline is left to end on its own thread. It owns
// everything it touches, and it may still put right what it leaves when the print system answers
// at last (a job whose creation was not answered in time is cancelled then): see print_spooler.cpp.
// A job's calls run in order on one thread of the job's own (CallLine), so that its document goes
// out while the caller goes on making it; the caller waits only where it needs them done, or where
// too much of the document waits to go. Work that waits on the print system in many short waits
// still lets the windows repaint every 20 ms.
#pragma once

#include <QCoreApplication>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kit {

// How long the program waits for the print system, in milliseconds.
struct PrintWaits {
    int probeMs = 3000;  // the questions asked before a document is set up or a printer dialog shown
    int answerMs = 8000; // each step of a job: its creation, each piece of its document, its end
    // The question of what became of a job left half made, or whose answer was lost, and its
    // cancel where it had not printed.
    int cancelMs = 3000;
    bool operator==(const PrintWaits &) const = default;
};
PrintWaits printWaits();
void setPrintWaits(const PrintWaits &waits); // tests

// Calls still running on threads of their own, those given up on included.
int printCallsRunning();
// Waits up to ms for every such call to end; true when none is left.
bool waitForPrintCalls(int ms);

namespace detail {

struct CallState {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::exception_ptr error;
};

// Runs work on a thread of its own, counted by printCallsRunning().
void startCall(std::function<void()> work);
// Waits, lock held on entry and return, until done() holds (read under the lock, when woken is
// notified and every 20 ms), up to deadlineMs from the start or from the last change of
// progress() (see the top of this file); true when it came in time.
bool awaitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &woken, const std::function<bool()> &done,
                const std::function<quint64()> &progress, int deadlineMs);
// Waits for state.done up to deadlineMs; true when it came in time.
bool awaitCall(CallState &state, int deadlineMs);

template <class T> struct CallResult : CallState {
    std::optional<T> value;
};

} // namespace detail

// Runs call on a thread of its own and waits up to deadlineMs for its result; nothing when it did
// not come in time (the call goes on, and its result goes with it). An exception of the call is
// thrown again here.
template <class Call> auto awaitPrintCall(Call call, int deadlineMs) -> std::optional<decltype(call())>
{
    using T = decltype(call());
    auto state = std::make_shared<detail::CallResult<T>>();
    detail::startCall([state, call = std::move(call)]() mutable {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(call());
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(state->mutex);
        state->value = std::move(value);
        state->error = error;
        state->done = true;
        state->answered.notify_all();
    });
    if (!detail::awaitCall(*state, deadlineMs))
        return std::nullopt;
    if (state->error)
        std::rethrow_exception(state->error);
    return std::move(state->value);
}

// Calls that run one after the other, in the order posted, on a thread of their own (counted by
// printCallsRunning() while it lives). A call posted with a weight (the bytes of a piece of a
// document) counts it until it has run.
class CallLine {
  public:
    CallLine();
    // The calls posted still run; the thread ends after the last.
    ~CallLine();
    CallLine(const CallLine &) = delete;
    CallLine &operator=(const CallLine &) = delete;

    void post(std::function<void()> call, qint64 weight = 0);
    // Waits until every call posted has run (weight < 0), or until the calls not yet run weigh no
    // more than weight; false when the line went deadlineMs without ending a call (the one running
    // goes on alone).
    bool await(qint64 weight, int deadlineMs);
    // The calls not begun are dropped; last runs once the one running (if any) has ended.
    void abandon(std::function<void()> last);

  private:
    struct Line;
    std::shared_ptr<Line> line_;
};

} // namespace kit
