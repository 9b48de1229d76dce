/*
 * Takes a hold on each existing table in turn, gathering them apart from the caller's holds so
 * that either all of them are added or none is.
 */
#include "utilities/backup/table_holds.h"

#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <iterator>

namespace utilities {

QStringList holdTables(const std::vector<std::string> &dbfPaths, TableHolds &holds)
{
    QStringList inUse;
    TableHolds taken;
    for (const std::string &path : dbfPaths) {
        if (!core::fileExistsAnyCase(path))
            continue;
        std::unique_ptr<dbf::TableHold> hold;
        try {
            hold = core::engine().hold(path);
        } catch (const std::exception &) {
            // A file that cannot even be opened cannot be kept from others either.
        }
        if (hold)
            taken.push_back(std::move(hold));
        else
            inUse << QFileInfo(QFile::decodeName(path.c_str())).fileName();
    }
    // When any table is in use, the holds taken are destroyed with taken on return, and none of
    // them reaches holds.
    if (inUse.isEmpty())
        std::move(taken.begin(), taken.end(), std::back_inserter(holds));
    return inUse;
}

} // namespace utilities
