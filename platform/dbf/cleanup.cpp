#include "platform/dbf/cleanup.h"

#include <stdexcept>
#include <utility>

namespace dbf {

namespace {

KeptFailureSink &sink()
{
    static KeptFailureSink s;
    return s;
}

} // namespace

void setKeptFailureSink(KeptFailureSink s) { sink() = std::move(s); }

void keepFailure(const std::exception &failure) noexcept
{
    try {
        if (sink())
            sink()(failure);
    } catch (...) {
        // the sink could not keep it either (no memory, no disk): nothing more can be done here
    }
}

void keepUnknownFailure() noexcept
{
    try {
        keepFailure(std::runtime_error("falha sem descrição ao encerrar"));
    } catch (...) {
    }
}

} // namespace dbf
