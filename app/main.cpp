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
#include "reports/parameters/code_pickers.h"
#endif
#if HAVE_TAVRELO_MOVEMENT_REPORTS
#include "movement_reports/movement_reports.h"
#endif
#if HAVE_TAVRELO_UTILITIES
#include "utilities/access/access_entries.h"
#include "utilities/settings/settings_entries.h"
#endif
#if HAVE_TAVRELO_UTILITIES
#include "utilities/backup/backup_entries.h"
#include "utilities/permissions/permission_entries.h"
#include "utilities/update/update_entries.h"
#endif
#if HAVE_TAVRELO_REGISTERS && HAVE_TAVRELO_REPORTS
#include "registers/product_picker/product_picker.h"
#include "registers/simple/simple_registers.h"
#include "registers/suppliers/supplier_picker.h"
#include "registers/users/user_picker.h"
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
#if HAVE_TAVRELO_MOVEMENT_REPORTS
    movement_reports::registerMovementReports();
#endif
#if HAVE_TAVRELO_UTILITIES
    utilities::registerSettingsEntries();
    utilities::registerAccessEntries();
#endif
#if HAVE_TAVRELO_REGISTERS && HAVE_TAVRELO_REPORTS
    // The report parameter dialogs offer the register pickers on F5 and their search buttons.
    reports::registerCodePicker(QStringLiteral("BUSCA_GRP"), registers::BUSCA_GRP);
    reports::registerCodePicker(QStringLiteral("BUSCA_GRF"), registers::BUSCA_GRF);
    reports::registerCodePicker(QStringLiteral("BUSCA_TIS"), registers::BUSCA_TIS);
    reports::registerCodePicker(QStringLiteral("BUSCA_FOR"), registers::BUSCA_FOR);
    reports::registerCodePicker(QStringLiteral("BUSCA_USU"), registers::BUSCA_USU);
    reports::registerCodePicker(QStringLiteral("BUSCA_PRO"),
                                [](const QString &tag, kit::Edit &field) { registers::BUSCA_PRO(tag, &field); });
#endif
#if HAVE_TAVRELO_UTILITIES
    utilities::registerBackupEntries();
    utilities::registerPermissionEntries();
    utilities::registerUpdateEntries();
#endif
    return core::MAIN();
}
