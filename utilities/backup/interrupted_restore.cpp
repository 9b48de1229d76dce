#include "utilities/backup/interrupted_restore.h"

#include "core/tables/engine_instance.h"
#include "platform/kit/boxes.h"
#include "platform/kit/wait_box.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/restore_end.h"

#include <QDir>

namespace utilities {

using namespace backup_texts;

bool recoverInterruptedRestore()
{
    switch (undoInterruptedSwap(restoreJournalPath())) {
    case SwapRecovery::Failed: kit::msgStop(kRestoreUndoFailed + QDir::currentPath(), kAtencao); return false;
    case SwapRecovery::NoneInterrupted: removeStagingFolders(); return true;
    case SwapRecovery::Undone:
        removeStagingFolders();
        kit::msgInfo(kRestoreUndone, kInformacao);
        core::tellMended(kRestoreUndoneLog);
        return true;
    case SwapRecovery::Placed:
        kit::WaitBox::run(kCreatingTitle, kCreatingText,
                          [](kit::WaitBox &box) { finishRestore([&box](const QString &text) { box.setText(text); }); });
        kit::msgInfo(kRestoreFinished, kInformacao);
        core::tellMended(kRestoreFinishedLog);
        return true;
    }
    return true;
}

} // namespace utilities
