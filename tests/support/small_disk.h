// A small file system of a test's own: a tmpfs mounted on a temporary folder, unmounted at the end
// (mounting needs root; mounted() says whether it was allowed), and a filler file that leaves it
// with exactly the room a run is to have, or filler files that leave it exactly so many more
// files or folders (a tmpfs mounted with a number of inodes; a folder takes one, as a file does,
// and finds the disk full once they are all taken, as a folder made on a full ext4 disk does).
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace testsupport {

class SmallDisk {
  public:
    explicit SmallDisk(const char *size = "16m", const char *inodes = nullptr)
    {
        const std::string at = dir_.path().toStdString();
        std::string options = std::string("size=") + size + ",mode=0700";
        if (inodes)
            options += std::string(",nr_inodes=") + inodes;
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(dir_.path().toStdString().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    uint64_t freeBytes() const
    {
        struct statvfs fs {};
        ::statvfs(dir_.path().toStdString().c_str(), &fs);
        return uint64_t(fs.f_bavail) * fs.f_frsize;
    }
    // Fills the disk with the file `filler` (made anew) until `room` bytes are left free; false
    // when there is less than that already.
    bool leaveFree(const QString &filler, uint64_t room) const
    {
        std::remove(filler.toStdString().c_str());
        const uint64_t free = freeBytes();
        if (free < room)
            return false;
        std::ofstream fill(filler.toStdString(), std::ios::binary);
        const std::string block(4096, 'x');
        for (uint64_t left = free - room; left > 0; left -= std::min<uint64_t>(left, block.size()))
            fill.write(block.data(), std::streamsize(std::min<uint64_t>(left, block.size())));
        return bool(fill);
    }

    uint64_t freeFiles() const
    {
        struct statvfs fs {};
        ::statvfs(dir_.path().toStdString().c_str(), &fs);
        return uint64_t(fs.f_favail);
    }
    // Makes the folder `fillers` anew and empty files in it until `files` more files or folders
    // can be made; false when fewer can already.
    bool leaveFreeFiles(const QString &fillers, uint64_t files) const
    {
        QDir(fillers).removeRecursively();
        if (!QDir().mkpath(fillers))
            return false;
        for (int n = 0; freeFiles() > files; ++n)
            if (!std::ofstream(QDir(fillers).filePath(QString::number(n)).toStdString()))
                return false;
        return freeFiles() == files;
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace testsupport
