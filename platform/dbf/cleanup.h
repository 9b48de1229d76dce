// Work on the way out of a scope: closing tables, flushing, unlocking, ending a unit of work.
// On the normal path it is an explicit call, and its failure reaches the caller like any other.
// From a destructor it goes through cleanUp, which never lets an exception out: a failure there
// (a full disk that refuses the close's last write, after the failure that is unwinding the scope)
// is kept, handed to the kept-failure sink, never thrown. The program points the sink at its error
// handler, which writes it to Error.log with the failure being handled; the user is told once.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace dbf {

using KeptFailureSink = std::function<void(const std::exception &failure)>;

// Replaces the sink (an empty one drops kept failures). Set it once, before the work begins.
void setKeptFailureSink(KeptFailureSink sink);

// Hands failure to the sink. Never throws: a sink that fails drops it.
void keepFailure(const std::exception &failure) noexcept;
void keepUnknownFailure() noexcept;

// Runs work; a failure of it is kept, never thrown.
template <class Work> void cleanUp(Work &&work) noexcept
{
    try {
        work();
    } catch (const std::exception &e) {
        keepFailure(e);
    } catch (...) {
        keepUnknownFailure();
    }
}

// Several pieces of work that must all be tried, whatever one of them does (closing every table):
// the first failure is thrown by rethrow() once they have all run, and the later ones are kept.
class FirstFailure {
  public:
    template <class Work> void run(Work &&work)
    {
        try {
            work();
        } catch (const std::exception &e) {
            if (first_)
                keepFailure(e);
            else
                first_ = std::current_exception();
        } catch (...) {
            if (first_)
                keepUnknownFailure();
            else
                first_ = std::current_exception();
        }
    }
    void rethrow()
    {
        if (first_)
            std::rethrow_exception(std::exchange(first_, nullptr));
    }

  private:
    std::exception_ptr first_;
};

} // namespace dbf
