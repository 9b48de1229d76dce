// The disk that holds a folder, as statvfs tells it to this user: the bytes it may still write
// (f_bavail blocks of f_frsize bytes), the files and folders it may still make (f_favail) and the
// size of the blocks a file takes (f_frsize). A figure the system cannot tell is -1: the free
// files of a disk that sets no number of files (f_files 0, as btrfs and FAT disks report) among
// them. Tests may stand in for the free bytes.
#pragma once

#include <QString>

#include <functional>

namespace utilities {

struct DiskRoom {
    qint64 freeBytes = -1;
    qint64 freeFiles = -1;
    qint64 blockBytes = -1;
};

DiskRoom diskRoomIn(const QString &folder);

// Tests only: the free bytes every later call reports, until called again with nullptr.
void setFreeBytesForTests(std::function<qint64(const QString &folder)> probe);

} // namespace utilities
