#include "utilities/backup/reindex.h"

#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"
#include "platform/kit/boxes.h"
#include "platform/kit/wait_box.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/index_rebuild.h"
#include "utilities/backup/restore_end.h"
#include "utilities/backup/table_holds.h"

namespace utilities {

using namespace backup_texts;

namespace {

void inWaitBox(const std::function<void(const core::WaitText &)> &work)
{
    kit::WaitBox::run(kCreatingTitle, kCreatingText,
                      [&work](kit::WaitBox &box) { work([&box](const QString &text) { box.setText(text); }); });
}

// The reindexing's work over the indexed tables, in the wait box, while none of them may be opened
// elsewhere. False when one is open elsewhere (told, nothing changed).
bool reindexHeld(const std::function<void(const std::vector<const core::TableDef *> &, const core::WaitText &)> &work)
{
    const std::vector<const core::TableDef *> tables = indexedTables();
    std::vector<std::string> paths;
    for (const core::TableDef *table : tables)
        paths.push_back(core::workingPath(table->file));
    TableHolds holds;
    const QStringList inUse = holdTables(paths, holds);
    if (!inUse.isEmpty()) {
        kit::msgInfo(kReindexInUse + QLatin1Char('\n') + inUse.join(QLatin1Char('\n')));
        return false;
    }
    inWaitBox([&](const core::WaitText &waitText) { work(tables, waitText); });
    return true;
}

} // namespace

bool REEINDEXAR(const QString &origin)
{
    core::engine().closeAll();
    if (origin == kAfterRestore && restoreAwaitsItsEnd()) {
        inWaitBox([](const core::WaitText &waitText) { finishRestore(waitText); });
        return true;
    }
    if (origin != kAfterRestore && !kit::msgNoYes(kReindexQuestion, kConfirme)) {
        kit::msgInfo(kReindexRefused, kAviso);
        return false;
    }
    return reindexHeld([](const std::vector<const core::TableDef *> &tables, const core::WaitText &waitText) {
        // A disk that failed would fail the creation too: it is left to the next start.
        if (rebuildIndexes(tables, waitText))
            core::CRIA_ARQUIVOS(waitText);
    });
}

std::optional<dbf::Error> reindexAfterFailedRestore()
{
    core::engine().closeAll();
    std::optional<dbf::Error> failure;
    reindexHeld([&failure](const std::vector<const core::TableDef *> &tables, const core::WaitText &waitText) {
        if (rebuildIndexes(tables, waitText, &failure))
            core::CRIA_ARQUIVOS(waitText, core::ScratchFailures::LeftToCaller);
    });
    return failure;
}

} // namespace utilities
