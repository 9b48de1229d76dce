// The backup: every table of the data set, its version stamp, the label queue and config.ini
// into one standard ZIP archive the user names (entries deflated at level 9, named without
// folders, missing files left out).
//   BACKUP             closes all tables, asks whether this is the server with every other
//                      workstation closed, asks for the archive, writes it under the meter's
//                      wait box and tells the outcome; the last-backup date changes only after
//                      a successful backup.
//                      A failure to write it tells the cause, naming the file (the disk full).
//   BACKUPOK           stores today as the last-backup date (UBA_Data, all or nothing) and tells
//                      the success; a date the disk refused is told in the same box.
//   backupArchiveName  the chosen name trimmed, with every ".zip" taken out and one put at the end.
#pragma once

#include "platform/text/date.h"

#include <QString>

namespace utilities {

void BACKUP();
bool BACKUPOK(const text::Date &today = text::Date::today());
QString backupArchiveName(const QString &chosen);

} // namespace utilities
