#include "utilities/backup/backup_entries.h"

#include "core/menu/menu_entries.h"
#include "core/startup/main_program.h"
#include "utilities/backup/backup.h"
#include "utilities/backup/interrupted_restore.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/restore.h"

namespace utilities {

void registerBackupEntries()
{
    core::registerMenuEntry(QStringLiteral("BACKUP"), [](const QStringList &) { BACKUP(); });
    core::registerMenuEntry(QStringLiteral("RESTAURA"), [](const QStringList &) { RESTAURA(); });
    core::registerMenuEntry(QStringLiteral("recoverInterruptedRestore"), [](const QStringList &) {
        if (!recoverInterruptedRestore())
            core::FQUIT();
    });
    core::registerMenuEntry(QStringLiteral("REEINDEXAR"),
                            [](const QStringList &arguments) { REEINDEXAR(arguments.value(0)); });
}

} // namespace utilities
