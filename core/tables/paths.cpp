#include "core/tables/paths.h"

#include "core/settings/settings.h"
#include "platform/dbf/engine.h"

#include <QFile>
#include <QFileInfo>

namespace core {

std::string workingPath(const std::string &fileName) { return dbf::findFileAnyCase(fileName); }

std::string dataPath(const std::string &fileName)
{
    return dbf::findFileAnyCase(QFile::encodeName(amb().AMB_CPATH).toStdString() + fileName);
}

std::string tablePath(const TableDef &table)
{
    return table.folder == TableFolder::Data ? dataPath(table.file) : workingPath(table.file);
}

bool fileExistsAnyCase(const std::string &path)
{
    return QFileInfo::exists(QFile::decodeName(dbf::findFileAnyCase(path).c_str()));
}

void removeAnyCase(const std::string &path)
{
    // Several spellings of one name may sit side by side; each found one goes.
    for (int guard = 0; guard < 64; ++guard) {
        const QString found = QFile::decodeName(dbf::findFileAnyCase(path).c_str());
        if (!QFileInfo::exists(found) || !QFile::remove(found))
            return;
    }
}

} // namespace core
