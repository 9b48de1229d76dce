// The program: the error handler goes in first, the layers above the core hand in their menu
// entries, then MAIN runs the start-up and the main window until it closes.
#include "core/errors/error_guard.h"
#include "core/startup/later_steps.h"
#include "core/startup/main_program.h"

#if HAVE_TAVRELO_REGISTERS
#include "registers/register_entries.h"
#endif
#if HAVE_TAVRELO_REPORTS
#include "reports/menu/main_menu_entries.h"
#endif

int main(int argc, char **argv)
{
    core::GuardedApplication app(argc, argv);
    core::ERRORSYS_entry();
#if HAVE_TAVRELO_REGISTERS
    registers::registerRegisterEntries();
#endif
#if HAVE_TAVRELO_REPORTS
    reports::installReportMenu();
#endif
    return core::MAIN();
}
