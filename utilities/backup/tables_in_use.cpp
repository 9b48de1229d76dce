#include "utilities/backup/tables_in_use.h"

#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace utilities {

namespace {

constexpr char kProbeAlias[] = "USO_EXCLUSIVO";

} // namespace

QStringList tablesInUse(const std::vector<std::string> &dbfPaths)
{
    dbf::Engine &engine = core::engine();
    QStringList inUse;
    for (const std::string &path : dbfPaths) {
        if (!core::fileExistsAnyCase(path))
            continue;
        bool opened = false;
        try {
            opened = engine.open(path, kProbeAlias, dbf::OpenMode::Exclusive);
        } catch (const std::exception &) {
            // Damaged, not held: the lock was taken before the file was read.
            opened = true;
        }
        engine.close(kProbeAlias);
        if (!opened)
            inUse << QFileInfo(QFile::decodeName(path.c_str())).fileName();
    }
    return inUse;
}

} // namespace utilities
