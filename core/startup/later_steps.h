// The steps of MAIN and of the main window that belong to other modules, in one place. Each is
// the single point where start-up reaches that module: the ones in the core call it directly;
// the ones in the layers above the core (the F12 product look-up, the backup, the update check)
// go through the entries those layers register by their system names (core/menu/menu_entries.h)
// and do nothing while no entry is registered.
#pragma once

#include <vector>

namespace kit {
class MainWindow;
}

namespace core {

// Before MAIN: the error handler, told the program's version and shown the open tables.
void ERRORSYS_entry();
// Before step 9: a restore cut short is undone, or finished when its files were all in place,
// before anything reads or creates a table (registered entry "recoverInterruptedRestore"; it ends
// the program when the files cannot be put back, or not now: a table open on another workstation).
void recoverInterruptedRestore_entry();
// Step 13: AMB_LOGINSN, AMB_PERSN, AMB_LOGSN from C000.
void readAccessSwitches_entry();
// Step 14: the login dialog; false when the user gave up (the program then ends).
bool TELA_LOGIN_entry();
// Step 17/19: the menu bar and the tool bar of the logged user, with the entries that end the
// window ("Saída", "Fechar" with the backup reminder).
void MENU_PRINCIPAL_entry(kit::MainWindow &window);
// Step 4: the F12 key, BUSCA_PRO with "Consulta F12" (registered entry "BUSCA_PRO").
void BUSCA_PRO_F12_entry();
// The backup of the reminder (registered entry "BACKUP").
void BACKUP_entry();
// Step 22: the start-up form of the update check (registered entry "NOVAS_VERSOES", no argument).
void NOVAS_VERSOES_entry();

} // namespace core
