// The program: the error handler goes in first, the layers above the core hand in their menu
// entries, then MAIN runs the start-up and the main window until it closes.
#include "app/layer_entries.h"
#include "core/errors/error_guard.h"
#include "core/startup/later_steps.h"
#include "core/startup/main_program.h"

int main(int argc, char **argv)
{
    core::GuardedApplication app(argc, argv);
    core::ERRORSYS_entry();
    app::registerLayerEntries();
    return core::MAIN();
}
