#include "utilities/backup/backup_files.h"

#include "core/tables/paths.h"

#include <QFile>

namespace utilities {

std::vector<ZipSourceFile> backupSources()
{
    std::vector<ZipSourceFile> sources;
    for (const char *name : kBackupFiles) {
        const bool working = qstrcmp(name, kWorkingFolderFile) == 0;
        const std::string path = working ? core::workingPath(name) : core::dataPath(name);
        sources.push_back({QFile::decodeName(path.c_str()), QString::fromLatin1(name)});
    }
    return sources;
}

QStringList restoreNames()
{
    QStringList names;
    for (const char *name : kBackupFiles)
        names << QString::fromLatin1(name);
    return names;
}

} // namespace utilities
