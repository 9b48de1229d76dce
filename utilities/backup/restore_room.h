// What a restore takes on the disk of the working folder, counted before it writes anything: a
// bound never below what it writes, made of
//   - every entry it extracts, at the size the archive declares (the extraction writes no more),
//   - the index it builds beside every table it brings, bounded from the rows the entry's size
//     holds and the key widths of the table's tags (dbf/index_room.h),
//   - what its end writes while the files it replaced still stand aside: the index of every other
//     table of the set built anew beside the one in place, and the tables made anew or for the
//     first time (the scratch tables, a table missing) with their first rows and their indexes,
//   - its journal, twice (the mark is written beside the plan before it takes its place),
//   - its folders (the staging folder and the two in it) and the new names in the working folder,
//     as many blocks as a disk that lists the names one after the other needs for them,
// each file in whole blocks of blockBytes; and the files and folders it makes, at most.
// versionFile counts the version file too (and its folder, when missing), which a restore writes
// before all the rest.
#pragma once

#include "utilities/backup/zip_reader.h"

#include <QtGlobal>

namespace utilities {

struct RestoreRoom {
    qint64 bytes = 0;
    qint64 files = 0;
};

RestoreRoom restoreRoom(const ZipDeclared &declared, qint64 blockBytes, bool versionFile);

// Tests only: while set, nothing is counted, so that a restore meets the disk's own refusals as
// one does whose room another program takes while it runs.
void countNoRoomForTests(bool uncounted);

} // namespace utilities
