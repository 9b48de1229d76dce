#include "platform/kit/handler_failure.h"

#include <stdexcept>

namespace kit {

namespace {

HandlerFailure &installed()
{
    static HandlerFailure handler;
    return handler;
}

} // namespace

void setHandlerFailure(HandlerFailure handler) { installed() = std::move(handler); }

bool handlerFailureInstalled() { return bool(installed()); }

void reportHandlerFailure()
{
    try {
        throw;
    } catch (const std::exception &e) {
        installed()(e);
    } catch (...) {
        installed()(std::runtime_error("erro desconhecido"));
    }
}

} // namespace kit
