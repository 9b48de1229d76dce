// The restore of a backup archive into the working folder.
//   RESTAURA         closes all tables, asks whether this is the server with every other
//                    workstation closed, asks for the archive, counts the room the whole restore
//                    takes on the working folder's disk (restore_room.h, the version file
//                    included) and refuses a backup the disk has no room or no more files for
//                    before writing anything, then refuses one without a version file or of
//                    another program version (a version file the disk could not take is the
//                    refusal for want of room, or "Restauração não pode ser realizado" for a disk
//                    that failed it, and nothing more), then restores it under the meter's wait
//                    box. A restore done is ended (REEINDEXAR "Restaura": the other indexes, the
//                    scratch tables made anew) before the box that tells it, which names any
//                    scratch table the disk left unmade. A failed one has its indexes rebuilt
//                    (as REEINDEXAR "Restaura"), unless its swap could not even be undone and
//                    waits for the next start, and is told then, in one box, which also says when
//                    the disk failed that rebuilding too. A refusal for want of room or files,
//                    tables in use or too large an archive is told and nothing is rebuilt.
//                    A restore refused for any reason but the version leaves no version file
//                    behind either.
//   PRERESTAURACAO   the version text stored in the archive (its VERSAO.DBF, extracted into the
//                    folder "versaob" of the working folder, where it stays), or "erro";
//                    written tells an "erro" that came of the disk, not of the archive: full, or
//                    failing the folder's or the file's writing.
//   restoreArchive   the restore itself, all or nothing. What the archive says its entries expand
//                    to must stay within the total limit of the implementation settings, and
//                    what the restore counts it takes must fit the room and the number of files
//                    the working folder's disk has free. Then the entries that bear the
//                    expected names (and only those, each within the entry limit of config.ini
//                    and all within the total limit, whatever they declared) are extracted into a
//                    staging folder inside the working folder. The archive is not a backup of
//                    the program when it lacks a table every backup holds (the label queue may be
//                    missing), holds a name twice with different contents, an entry beyond the
//                    limit, or a table whose fields are not those of the table set. Then no table
//                    of the set (scratch tables included) may be open elsewhere, and from there on
//                    none may be opened, neither in place nor staged, until the restore has ended;
//                    the index of every staged table is built beside it, and only then are the
//                    files put in place together, each table with its index, through the journal
//                    that lets the next start undo a swap cut short. Restored leaves the journal
//                    saying the files are in place and the tables held: the reindexing after the
//                    restore ends it (restore_end.h).
//                    Any refusal or failure leaves the working folder as it was, without the
//                    staging folder or the journal (but a swap that could not be undone, which
//                    its journal leaves to the next start). The folders it makes and every write
//                    go through the engine's file layer. A disk that fills at any of its writes
//                    (its folders, the staged files, their indexes, the journal, the renames) is
//                    NoSpace, like too little room found before it began, or NoFiles when it
//                    had room left but no more files; either way with the count, never a figure
//                    made from the free room.
#pragma once

#include <QString>
#include <QStringList>

namespace utilities {

class Meter;

struct RestoreOutcome {
    enum Kind { Restored, Failed, NotABackup, TablesInUse, TooLarge, NoSpace, NoFiles } kind = Failed;
    QStringList tablesInUse;
    qint64 limitBytes = 0; // TooLarge: what a restore may write
    // NoSpace, NoFiles: what the restore counted it takes, and what the disk has free once the
    // refusal has left the folder as it was (-1: the disk does not tell). A disk that filled
    // although it had what was counted may have as much again by then: no figure backs a box then.
    qint64 neededBytes = 0, freeBytes = -1;
    qint64 neededFiles = 0, freeFiles = -1;
};

enum class VersionFileWrite { Written, DiskFull, Failed };

void RESTAURA();
QString PRERESTAURACAO(const QString &archive, VersionFileWrite *written = nullptr);
[[nodiscard]] RestoreOutcome restoreArchive(const QString &archive, Meter *meter = nullptr);

} // namespace utilities
