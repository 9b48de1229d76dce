#include "core/tables/open_files.h"

#include "core/errors/error_guard.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"

namespace core {

void OPEN_FILES(const QStringList &aliases)
{
    dbf::Engine &e = engine();
    for (const TableDef &table : tableSet()) {
        if (!aliases.contains(QLatin1String(table.alias), Qt::CaseSensitive))
            continue;
        // A scratch table that a start or a restore's end could not make is made when first
        // needed; when it cannot be, the user has been told why, and it is not opened.
        if (isScratchTable(table.file) && !makeScratchTable(table))
            continue;
        const auto mode = table.folder == TableFolder::Data ? dbf::OpenMode::Shared : dbf::OpenMode::Exclusive;
        if (isScratchTable(table.file)) {
            // A scratch table that a failed write left damaged (a disk that filled up while it was
            // being written) is made anew: it holds nothing that lasts.
            bool damaged = false;
            try {
                static_cast<void>(e.open(tablePath(table), table.alias, mode));
                continue;
            } catch (const dbf::Error &failure) {
                damaged = failure.kind() == dbf::ErrorKind::Damaged;
            }
            if (damaged) {
                removeAnyCase(workingPath(table.file));
                removeAnyCase(workingPath(table.indexFile()));
                if (!makeScratchTable(table))
                    continue;
            }
        }
        // A refused open has gone to the error handler through the engine's network-error hook.
        guarded([&] { static_cast<void>(e.open(tablePath(table), table.alias, mode)); },
                QStringLiteral("OPEN_FILES ") + QLatin1String(table.alias));
    }
}

void OPEN_FILES(std::initializer_list<const char *> aliases)
{
    QStringList list;
    for (const char *alias : aliases)
        list << QLatin1String(alias);
    OPEN_FILES(list);
}

} // namespace core
