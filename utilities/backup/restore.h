// The restore of a backup archive into the working folder.
//   RESTAURA         closes all tables, asks whether this is the server with every other
//                    workstation closed, asks for the archive, refuses one without a version
//                    file or of another program version, then restores it under the meter's wait
//                    box, tells the outcome and rebuilds the indexes (REEINDEXAR "Restaura").
//   PRERESTAURACAO   the version text stored in the archive (its VERSAO.DBF, extracted into the
//                    folder "versaob" of the working folder, where it stays), or "erro".
//   restoreArchive   the restore itself, all or nothing: the archive's entries that bear the
//                    expected names (and only those) are extracted into a staging folder inside
//                    the working folder, each table is checked to open, no table to be replaced
//                    may be open elsewhere, and only then are the files put in place together;
//                    any failure leaves the working folder as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace utilities {

class Meter;

struct RestoreOutcome {
    enum Kind { Restored, Failed, TablesInUse } kind = Failed;
    QStringList tablesInUse;
};

void RESTAURA();
QString PRERESTAURACAO(const QString &archive);
RestoreOutcome restoreArchive(const QString &archive, Meter *meter = nullptr);

} // namespace utilities
