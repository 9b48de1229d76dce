// Writes a standard ZIP archive from a list of files, each entry deflated at the given level and
// named by the listed file name alone, without any folder. A listed file that does not exist is
// left out; a name listed again is stored once (a ZIP archive that names two entries alike is
// refused by strict readers, and both would hold the same file). The archive is written beside its final name
// under a temporary name ("<archive>.XXXXXX.tmp", as the engine writes a file whole), flushed to the
// disk and renamed over it only once it is complete, so a failure leaves any earlier archive of
// that name as it was and no partial file behind. False when it was not written: why, when given,
// then tells the failure as a dbf::Error naming the archive (of kind DiskFull on a full disk), and
// stays empty when no listed file exists.
//   beforeFile  called as each existing file is about to be stored, with its 1-based position
//               in the list (also in the list's order).
//   keepAlive   called now and then while a file is being read, so a caller can keep its
//               window painted during long work.
#pragma once

#include "platform/dbf/error.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace utilities {

struct ZipSourceFile {
    QString path;      // where the file is read from
    QString entryName; // the name it is stored under (no folder)
};

struct ZipWriteCallbacks {
    std::function<void(int position)> beforeFile;
    std::function<void()> keepAlive;
};

[[nodiscard]] bool writeZipArchive(const QString &archivePath, const std::vector<ZipSourceFile> &files,
                                   int compressionLevel, const ZipWriteCallbacks &callbacks = {},
                                   std::optional<dbf::Error> *why = nullptr);

} // namespace utilities
