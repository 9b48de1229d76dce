// A failure that escapes a handler of the program's (a button's action, a field's validation or
// key handler, a choice's change, a dialog's start or end, a menu action, a deferred task) must
// not unwind through Qt's own code, which is not written for it: a button would stay pressed, a
// mouse grab would be kept. The kit calls every handler through runHandler, which hands such a
// failure to the failure handler the program installs (its error handler, which tells the user)
// and goes on as if the handler had answered `otherwise`. With none installed (the kit's own
// tests) the failure is thrown on, as before.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace kit {

using HandlerFailure = std::function<void(const std::exception &failure)>;
void setHandlerFailure(HandlerFailure handler);
bool handlerFailureInstalled();
// Hands the failure being handled (inside a catch) to the installed handler.
void reportHandlerFailure();

template <class Handler, class Result> Result runHandler(Handler &&handler, Result otherwise)
{
    if (!handlerFailureInstalled())
        return std::forward<Handler>(handler)();
    try {
        return std::forward<Handler>(handler)();
    } catch (...) {
        reportHandlerFailure();
        return otherwise;
    }
}

template <class Handler> void runHandler(Handler &&handler)
{
    if (!handlerFailureInstalled()) {
        std::forward<Handler>(handler)();
        return;
    }
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        reportHandlerFailure();
    }
}

} // namespace kit
