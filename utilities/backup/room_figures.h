// The two figures of the restore's disk-full box: the room it needs, rounded up, and the room the
// disk has free, rounded down, both in one unit. The box shows them only when the need is above
// the free room, which the figures then never contradict; neither is ever made from the other.
// The unit: kilobytes while the need is under a megabyte; whole megabytes from 10 MB on, when the
// two lie a megabyte or more apart; otherwise megabytes with one decimal. Figures are written as
// in Brazil ("1,5 MB", "2.048 MB").
#pragma once

#include <QString>

namespace utilities {

struct RoomFigures {
    QString needed;
    QString free;
};

RoomFigures roomFigures(qint64 neededBytes, qint64 freeBytes);

} // namespace utilities
