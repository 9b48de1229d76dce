/*
 * Hands each layer's entries to the core and the report layer in one fixed sequence: registers,
 * the report menu, movement reports, settings and access, then six code pickers, then backup,
 * permissions and update. Each picker is registered under its BUSCA_ system name and bound to the
 * register function of the same name. BUSCA_PRO goes through a lambda because it takes a pointer
 * to the field, while the picker slot hands over a kit::Edit reference.
 */
#include "app/layer_entries.h"

#include "movement_reports/movement_reports.h"
#include "registers/product_picker/product_picker.h"
#include "registers/register_entries.h"
#include "registers/simple/simple_registers.h"
#include "registers/suppliers/supplier_picker.h"
#include "registers/users/user_picker.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/parameters/code_pickers.h"
#include "utilities/access/access_entries.h"
#include "utilities/backup/backup_entries.h"
#include "utilities/permissions/permission_entries.h"
#include "utilities/settings/settings_entries.h"
#include "utilities/update/update_entries.h"

namespace app {

void registerLayerEntries()
{
    registers::registerRegisterEntries();
    reports::installReportMenu();
    movement_reports::registerMovementReports();
    utilities::registerSettingsEntries();
    utilities::registerAccessEntries();
    // The report parameter dialogs offer the register pickers on F5 and their search buttons.
    reports::registerCodePicker(QStringLiteral("BUSCA_GRP"), registers::BUSCA_GRP);
    reports::registerCodePicker(QStringLiteral("BUSCA_GRF"), registers::BUSCA_GRF);
    reports::registerCodePicker(QStringLiteral("BUSCA_TIS"), registers::BUSCA_TIS);
    reports::registerCodePicker(QStringLiteral("BUSCA_FOR"), registers::BUSCA_FOR);
    reports::registerCodePicker(QStringLiteral("BUSCA_USU"), registers::BUSCA_USU);
    reports::registerCodePicker(QStringLiteral("BUSCA_PRO"),
                                [](const QString &tag, kit::Edit &field) { registers::BUSCA_PRO(tag, &field); });
    utilities::registerBackupEntries();
    utilities::registerPermissionEntries();
    utilities::registerUpdateEntries();
}

} // namespace app
