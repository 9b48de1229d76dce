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

DiskRoom diskRoomIn(const QString &folder)
{
    DiskRoom room;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0) {
        const auto block = static_cast<qint64>(disk.f_frsize ? disk.f_frsize : disk.f_bsize);
        if (block > 0) {
            room.blockBytes = block;
            room.freeBytes = static_cast<qint64>(disk.f_bavail) * block;
        }
        if (disk.f_files > 0)
            room.freeFiles = static_cast<qint64>(disk.f_favail);
    }
    if (probeForTests())
        room.freeBytes = probeForTests()(folder);
    return room;
}

void setFreeBytesForTests(std::function<qint64(const QString &folder)> probe) { probeForTests() = std::move(probe); }

} // namespace utilities
