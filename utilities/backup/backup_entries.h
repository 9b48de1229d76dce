// Registers the backup, the restore and the reindexing as menu entries by their system names
// ("BACKUP", also run by the backup reminder of "Fechar"; "RESTAURA"; "REEINDEXAR"), and the
// start-up's undoing of a restore cut short ("undoInterruptedRestore").
#pragma once

namespace utilities {

void registerBackupEntries();

} // namespace utilities
