/*
 * Turns the needed and free byte counts into the two texts of the disk-full box: the need rounded
 * up, the free room rounded down, both in one unit.
 */
#include "utilities/backup/room_figures.h"

#include <QLocale>

#include <algorithm>

namespace utilities {

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = 1024 * kKilobyte;

qint64 up(qint64 bytes, qint64 unit) { return (bytes + unit - 1) / unit; }

} // namespace

RoomFigures roomFigures(qint64 neededBytes, qint64 freeBytes)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // A free count of -1, meaning the disk does not tell, shows as zero.
    const qint64 free = std::max<qint64>(freeBytes, 0);
    const qint64 needed = std::max<qint64>(neededBytes, 0);
    const auto whole = [&brazil](qint64 n, const char *unit) {
        return brazil.toString(n) + QLatin1Char(' ') + QLatin1String(unit);
    };
    if (needed < kMegabyte)
        return {whole(up(needed, kKilobyte), "KB"), whole(free / kKilobyte, "KB")};
    if (needed >= 10 * kMegabyte && needed - free >= kMegabyte)
        return {whole(up(needed, kMegabyte), "MB"), whole(free / kMegabyte, "MB")};
    // Tenths counted exactly: needed * 10 / 1 MB, up and down.
    const auto tenths = [&brazil](qint64 count) {
        return brazil.toString(double(count) / 10, 'f', 1) + QLatin1String(" MB");
    };
    // For example, 1.5 MB needed gives 15 tenths, "1,5 MB"; one megabyte and one byte free gives
    // 10 tenths, "1,0 MB".
    return {tenths(up(needed * 10, kMegabyte)), tenths(free * 10 / kMegabyte)};
}

} // namespace utilities
