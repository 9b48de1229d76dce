// The program's own application class and error handler: a failure in a screen's handler is told
// by the error dialog, as the program tells it; and the entries of every layer registered.
#include "app/layer_entries.h"
#include "core/errors/error_guard.h"
#include "core/errors/error_handler.h"
#include "platform/kit/fonts.h"
#include "platform/kit/translations.h"

#include <gtest/gtest.h>

namespace {

class GuardedEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tavrelo_test";
        static char *argv[] = {name, nullptr};
        new core::GuardedApplication(argc, argv);
        kit::installScreenFonts();
        kit::useBrazilianLocale();
        app::registerLayerEntries();
        core::ERRORSYS(); // (each test points the handler at its own dialog and Error.log)
    }
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new GuardedEnvironment);

} // namespace
