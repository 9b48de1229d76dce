// How many bytes this user may still write on the disk that holds a folder (statvfs), or -1 when
// the system cannot tell. Tests may stand in for the disk.
#pragma once

#include <QString>

#include <functional>

namespace utilities {

qint64 freeBytesIn(const QString &folder);

// Tests only: the free bytes every later call reports, until called again with nullptr.
void setFreeBytesForTests(std::function<qint64(const QString &folder)> probe);

} // namespace utilities
