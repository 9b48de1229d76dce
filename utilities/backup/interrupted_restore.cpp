#include "utilities/backup/interrupted_restore.h"

#include "core/tables/engine_instance.h"
#include "platform/kit/boxes.h"
#include "platform/kit/wait_box.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/restore_end.h"
#include "utilities/backup/table_holds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace utilities {

using namespace backup_texts;

namespace {

// The tables the restore held, and those its swap set aside, which an undo puts back in their
// places.
std::vector<std::string> tablesToHold(const QString &journal)
{
    std::vector<std::string> paths = tablesOfTheRestore();
    for (const SetAside &file : setAsideFiles(journal))
        if (QFileInfo(file.target).suffix().compare(QLatin1String("DBF"), Qt::CaseInsensitive) == 0)
            paths.push_back(QFile::encodeName(file.aside).toStdString());
    return paths;
}

} // namespace

bool recoverInterruptedRestore()
{
    const QString journal = restoreJournalPath();
    TableHolds holds;
    if (QFileInfo::exists(journal)) {
        const bool placed = restoreAwaitsItsEnd();
        if (const QStringList inUse = holdTables(tablesToHold(journal), holds); !inUse.isEmpty()) {
            kit::msgStop((placed ? kRestoreFinishBlocked : kRestoreUndoBlocked) + kRestoreBlockedInUse +
                             QLatin1Char('\n') + inUse.join(QLatin1Char('\n')),
                         kAtencao);
            return false;
        }
    }
    // The data are as before the restore: what it left goes, the tables are free, the user is told.
    const auto asBefore = [&holds](const QString &text, const QString &logText) {
        removeRestoreLeftovers();
        holds.clear();
        kit::msgInfo(text, kInformacao);
        core::tellMended(logText);
        return true;
    };
    switch (undoInterruptedSwap(journal)) {
    case SwapRecovery::Failed: kit::msgStop(kRestoreUndoFailed + QDir::currentPath(), kAtencao); return false;
    case SwapRecovery::NoneInterrupted: removeRestoreLeftovers(); return true;
    case SwapRecovery::NeverBegan: return asBefore(kRestoreNotDone, kRestoreNotDoneLog);
    case SwapRecovery::Undone: return asBefore(kRestoreUndone, kRestoreUndoneLog);
    case SwapRecovery::Placed:
        // Held until the restore's end lets its tables go.
        holdUntilRestoreEnds(std::move(holds));
        kit::WaitBox::run(kCreatingTitle, kCreatingText,
                          [](kit::WaitBox &box) { finishRestore([&box](const QString &text) { box.setText(text); }); });
        kit::msgInfo(kRestoreFinished, kInformacao);
        core::tellMended(kRestoreFinishedLog);
        return true;
    }
    return true;
}

} // namespace utilities
