#include "core/startup/later_steps.h"

#include "core/access/login.h"
#include "core/access/switch_store.h"
#include "core/errors/error_environment.h"
#include "core/errors/error_handler.h"
#include "core/menu/main_menu.h"
#include "core/menu/main_window_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/tool_bar.h"
#include "core/settings/settings.h"
#include "core/startup/backup_reminder.h"

namespace core {

namespace {

void callEntry(const char *name, const QStringList &arguments = {})
{
    runMenuCall({}, MenuCall{QString::fromLatin1(name), arguments});
}

} // namespace

void ERRORSYS_entry()
{
    ERRORSYS();
    setErrorProgramVersion(amb().CVERSAO);
}

void readAccessSwitches_entry()
{
    readAccessSwitches();
}

bool TELA_LOGIN_entry()
{
    return TELA_LOGIN();
}

void MENU_PRINCIPAL_entry(kit::MainWindow &window)
{
    window.setMenu(kitMenu(MENU_PRINCIPAL()));
    installToolBar(window, toolBarForUser());
    registerWindowEntries(window, [] { VERIFICAUBA(); });
}

void BUSCA_PRO_F12_entry()
{
    callEntry("BUSCA_PRO", {QStringLiteral("Consulta F12")});
}

void BACKUP_entry()
{
    callEntry("BACKUP");
}

void NOVAS_VERSOES_entry()
{
    callEntry("NOVAS_VERSOES");
}

} // namespace core
