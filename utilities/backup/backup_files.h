// The files a backup holds and a restore brings back, in the order the archive stores them.
// CONFIG.DBF stands twice, as in the archives of earlier versions (the archive stores it once;
// restoring either kind gives one CONFIG.DBF); no index file and no scratch table is in the list.
//   backupSources  each listed file where the backup reads it: the data folder (AMB_CPATH) but
//                  for config.ini, which belongs to the working folder; entries named by the
//                  file name alone.
//   restoreNames   the 21 names, without folders.
#pragma once

#include "utilities/backup/zip_writer.h"

#include <QStringList>

#include <array>
#include <vector>

namespace utilities {

inline constexpr std::array<const char *, 21> kBackupFiles = {
    "GRP00.DBF", "C000.DBF",  "CONFIG.INI", "PRO00.DBF", "MMC00.DBF", "TIS00.DBF", "GRF00.DBF",
    "FOR00.DBF", "USU00.DBF", "EMP00.DBF",  "PER00.DBF", "LOG00.DBF", "CAB00.DBF", "CONFIG.DBF",
    "PDC00.DBF", "IPC00.DBF", "VERSAO.DBF", "UBA00.DBF", "CBA00.DBF", "ETI00.DBF", "CONFIG.DBF"};
inline constexpr char kWorkingFolderFile[] = "CONFIG.INI";
inline constexpr char kVersionEntry[] = "VERSAO.DBF";
// The one table a backup may lack: the label queue, which a data set may not have yet.
inline constexpr char kOptionalBackupFile[] = "ETI00.DBF";
inline constexpr int kDeflateLevel = 9;

std::vector<ZipSourceFile> backupSources();
QStringList restoreNames();

} // namespace utilities
