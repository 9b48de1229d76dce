#include "core/tables/engine_instance.h"

#include "core/records/text_codes.h"

namespace core {

dbf::Engine &engine()
{
    static dbf::Engine *instance = [] {
        auto *e = new dbf::Engine;
        e->registerFunction("CONVERTEOEM", &convertOemBytes);
        return e;
    }();
    return *instance;
}

} // namespace core
