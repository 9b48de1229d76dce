#include "utilities/backup/index_rebuild.h"

#include "core/errors/error_guard.h"
#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"
#include "utilities/backup/backup_texts.h"

namespace utilities {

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

bool rebuildIndexes(const std::vector<const core::TableDef *> &tables, const core::WaitText &waitText,
                    std::optional<dbf::Error> *diskFailure)
{
    for (const core::TableDef *table : tables) {
        const std::string path = core::workingPath(table->file);
        if (!core::fileExistsAnyCase(path))
            continue;
        waitText(backup_texts::kCreatingFile + QString::fromStdString(table->indexFile()));
        const auto build = [&] {
            try {
                core::engine().createIndex(path, table->tags);
            } catch (const dbf::Error &e) {
                if (!diskFailure || !core::isDiskFailure(e))
                    throw;
                *diskFailure = e;
            }
        };
        bool diskFailed = false;
        if ((!core::guardedOnDisk(build, QStringLiteral("REEINDEXAR"), diskFailed) && diskFailed) ||
            (diskFailure && *diskFailure))
            return false;
    }
    return true;
}

} // namespace utilities
