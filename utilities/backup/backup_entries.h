// Registers the backup, the restore and the reindexing as menu entries by their system names
// ("BACKUP", also run by the backup reminder of "Fechar"; "RESTAURA"; "REEINDEXAR"), and the
// start-up's recovery of a restore cut short ("recoverInterruptedRestore").
#pragma once

namespace utilities {

void registerBackupEntries();

} // namespace utilities
