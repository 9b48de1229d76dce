#include "utilities/backup/interrupted_restore.h"

#include "platform/kit/boxes.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/restore.h"

#include <QDir>

namespace utilities {

using namespace backup_texts;

bool undoInterruptedRestore()
{
    const SwapRecovery recovery = undoInterruptedSwap(restoreJournalPath());
    if (recovery == SwapRecovery::Failed) {
        kit::msgStop(kRestoreUndoFailed + QDir::currentPath(), kAtencao);
        return false;
    }
    const QDir working = QDir::current();
    for (const QString &name : working.entryList({QLatin1String(kStagingPattern)}, QDir::Dirs | QDir::Hidden))
        QDir(working.filePath(name)).removeRecursively();
    if (recovery == SwapRecovery::Undone)
        kit::msgInfo(kRestoreUndone, kInformacao);
    return true;
}

} // namespace utilities
