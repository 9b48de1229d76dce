// Registers the backup, the restore and the reindexing as menu entries by their system names
// ("BACKUP", also run by the backup reminder of "Fechar"; "RESTAURA"; "REEINDEXAR").
#pragma once

namespace utilities {

void registerBackupEntries();

} // namespace utilities
