#include "core/tables/engine_instance.h"

#include "core/errors/error_handler.h"
#include "core/records/text_codes.h"

namespace core {

dbf::Engine &engine()
{
    static dbf::Engine *instance = [] {
        auto *e = new dbf::Engine;
        e->registerFunction("CONVERTEOEM", &convertOemBytes);
        // A refused shared open or append lock fails quietly; callers read the flag.
        e->setNetworkErrorHook([](const std::string &) { ErrorHandler::instance().setNetworkError(true); });
        return e;
    }();
    return *instance;
}

} // namespace core
