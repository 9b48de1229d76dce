// The two figures of the restore's disk-full box: the room it needs, rounded up, and the room the
// disk has free, rounded down, both in one unit and never contradicting each other. A restore is
// refused for want of room, so the need is shown above the free room even when less was counted
// (a disk that filled all the same needed more than it had). The unit: kilobytes while the need
// is under a megabyte; whole megabytes from 10 MB on, when the two lie a megabyte or more apart;
// otherwise megabytes with one decimal. Figures are written as in Brazil ("1,5 MB", "2.048 MB").
#pragma once

#include <QString>

namespace utilities {

struct RoomFigures {
    QString needed;
    QString free;
};

RoomFigures roomFigures(qint64 neededBytes, qint64 freeBytes);

} // namespace utilities
