#include "utilities/backup/tables_in_use.h"

#include "core/tables/engine_instance.h"
#include "core/tables/paths.h"
#include "platform/dbf/error.h"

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
        } catch (const dbf::Error &e) {
            // Damaged, not held: the lock was taken before the file was read. An index another
            // holder is writing is held all the same.
            opened = e.kind() != dbf::ErrorKind::InUse;
        } catch (const std::exception &) {
            opened = true;
        }
        engine.close(kProbeAlias);
        if (!opened)
            inUse << QFileInfo(QFile::decodeName(path.c_str())).fileName();
    }
    return inUse;
}

} // namespace utilities
