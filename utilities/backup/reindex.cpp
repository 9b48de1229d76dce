#include "utilities/backup/reindex.h"

#include "core/errors/error_guard.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/kit/boxes.h"
#include "platform/kit/wait_box.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/tables_in_use.h"

namespace utilities {

using namespace backup_texts;

namespace {

std::vector<const core::TableDef *> indexedTables()
{
    std::vector<const core::TableDef *> tables;
    for (const char *alias : core::creationOrder()) {
        const core::TableDef *table = core::findTable(QLatin1String(alias));
        if (table && !table->tags.empty())
            tables.push_back(table);
    }
    return tables;
}

void rebuildIndexes(const std::vector<const core::TableDef *> &tables, const core::WaitText &waitText)
{
    for (const core::TableDef *table : tables) {
        const std::string path = core::workingPath(table->file);
        if (!core::fileExistsAnyCase(path))
            continue; // the table-set creation makes it with its index
        waitText(kCreatingFile + QString::fromStdString(table->indexFile()));
        core::guarded([&] { core::engine().createIndex(path, table->tags); }, QStringLiteral("REEINDEXAR"));
    }
    core::CRIA_ARQUIVOS(waitText);
}

} // namespace

bool REEINDEXAR(const QString &origin)
{
    core::engine().closeAll();
    if (origin != kAfterRestore && !kit::msgNoYes(kReindexQuestion, kConfirme)) {
        kit::msgInfo(kReindexRefused, kAviso);
        return false;
    }
    const std::vector<const core::TableDef *> tables = indexedTables();
    std::vector<std::string> paths;
    for (const core::TableDef *table : tables)
        paths.push_back(core::workingPath(table->file));
    const QStringList inUse = tablesInUse(paths);
    if (!inUse.isEmpty()) {
        kit::msgInfo(kReindexInUse + QLatin1Char('\n') + inUse.join(QLatin1Char('\n')));
        return false;
    }
    kit::WaitBox::run(kCreatingTitle, kCreatingText, [&tables](kit::WaitBox &box) {
        rebuildIndexes(tables, [&box](const QString &text) { box.setText(text); });
    });
    return true;
}

} // namespace utilities
