#include "utilities/backup/free_space.h"

#include <QFile>

#include <sys/statvfs.h>

namespace utilities {

namespace {

std::function<qint64(const QString &)> &probeForTests()
{
    static std::function<qint64(const QString &)> probe;
    return probe;
}

} // namespace

qint64 freeBytesIn(const QString &folder)
{
    if (probeForTests())
        return probeForTests()(folder);
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return -1;
    return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
}

void setFreeBytesForTests(std::function<qint64(const QString &folder)> probe) { probeForTests() = std::move(probe); }

} // namespace utilities
