#include "utilities/backup/restore_end.h"

#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/dbf/whole_file.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/index_rebuild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace utilities {

namespace {

constexpr char kJournalName[] = "restauracao.pendente";

TableHolds &restoreHolds()
{
    static TableHolds holds;
    return holds;
}

bool placedAmong(const QStringList &placed, const std::string &fileName)
{
    const QString name = QString::fromStdString(fileName);
    for (const QString &path : placed)
        if (QFileInfo(path).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString restoreJournalPath() { return QDir::current().filePath(QLatin1String(kJournalName)); }

std::vector<std::string> tablesOfTheRestore()
{
    std::vector<std::string> paths;
    for (const core::TableDef &table : core::tableSet())
        paths.push_back(core::workingPath(table.file));
    paths.push_back(core::workingPath(core::kVersaoFile));
    return paths;
}

void holdUntilRestoreEnds(TableHolds holds)
{
    std::move(holds.begin(), holds.end(), std::back_inserter(restoreHolds()));
}

bool restoreAwaitsItsEnd() { return !placedFiles(restoreJournalPath()).isEmpty(); }

void finishRestore(const core::WaitText &waitText)
{
    const QStringList placed = placedFiles(restoreJournalPath());
    std::vector<const core::TableDef *> others;
    // The scratch tables are made anew, with their indexes, by the table-set creation.
    for (const core::TableDef *table : indexedTables())
        if (!placedAmong(placed, table->indexFile()) && !core::isScratchTable(table->file))
            others.push_back(table);
    // The scratch tables it cannot make are told by the restore's own ending, and made when first
    // needed or at the next start; a disk that failed over the other indexes is told once, and the
    // creation left to the next start.
    if (rebuildIndexes(others, waitText))
        core::CRIA_ARQUIVOS(waitText, core::ScratchFailures::LeftToCaller);
    const bool ended = endSwap(restoreJournalPath());
    restoreHolds().clear();
    if (ended)
        removeRestoreLeftovers();
}

void removeRestoreLeftovers()
{
    const QDir working = QDir::current();
    for (const QString &name : working.entryList({QLatin1String(kStagingPattern)}, QDir::Dirs | QDir::Hidden))
        QDir(working.filePath(name)).removeRecursively();
    const QString journalTemporaries = QString::fromStdString(dbf::temporariesOf(kJournalName));
    for (const QString &name : working.entryList({journalTemporaries}, QDir::Files | QDir::Hidden))
        QFile::remove(working.filePath(name));
}

} // namespace utilities
