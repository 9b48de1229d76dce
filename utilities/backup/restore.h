// The restore of a backup archive into the working folder.
//   RESTAURA         closes all tables, asks whether this is the server with every other
//                    workstation closed, asks for the archive, refuses one without a version
//                    file or of another program version, then restores it under the meter's wait
//                    box, tells the outcome and rebuilds the indexes (REEINDEXAR "Restaura").
//                    A restore refused for any reason but the version leaves no version file
//                    behind either.
//   PRERESTAURACAO   the version text stored in the archive (its VERSAO.DBF, extracted into the
//                    folder "versaob" of the working folder, where it stays), or "erro".
//   restoreArchive   the restore itself, all or nothing: the archive's entries that bear the
//                    expected names (and only those, none expanding beyond the settings' limit)
//                    are extracted into a staging folder inside the working folder. The archive
//                    is not a backup of the program when it lacks a table every backup holds (the
//                    label queue may be missing), holds a name twice with different contents, an
//                    entry beyond the limit, or a table whose fields are not those of the table
//                    set. Then no table of the set (scratch tables included) may be open
//                    elsewhere, and only then are the files put in place together, through the
//                    journal that lets the next start undo a swap cut short. Any refusal or
//                    failure leaves the working folder as it was, without the staging folder.
#pragma once

#include <QString>
#include <QStringList>

namespace utilities {

class Meter;

struct RestoreOutcome {
    enum Kind { Restored, Failed, NotABackup, TablesInUse } kind = Failed;
    QStringList tablesInUse;
};

void RESTAURA();
QString PRERESTAURACAO(const QString &archive);
[[nodiscard]] RestoreOutcome restoreArchive(const QString &archive, Meter *meter = nullptr);

// The journal of the swap and the staging folders of a restore, in the working folder.
QString restoreJournalPath();
inline constexpr char kStagingPattern[] = "restauracao-*";

} // namespace utilities
