// Extracts chosen entries of a ZIP archive into one folder. An entry is taken only when its whole
// name is one of the wanted names (letter case aside); it is then written into the folder under
// the wanted name as given here. An entry's own name is never used as a path, so a name with a
// folder ("dados/PRO00.DBF", "../PRO00.DBF", "/etc/x") matches nothing and writes nothing.
// The folder is created when missing; a file of that name in it is replaced. The folder is made
// and each file written whole through the table engine's file layer (dbf/whole_file.h): a file is
// flushed to the disk and put in place only once its entry is complete and checked, so it is
// never found half written, and the engine's write-failure seam reaches the folder and the files.
//   Failed       the archive cannot be read, or an entry fails its check (damaged data, wrong
//                checksum); the files extracted before it stay.
//   WriteFailed  the folder or a file could not be written for another reason than a full disk
//                (an error of the device); the same otherwise.
//   NoSpace      the disk filled while the folder or an entry was being written (the same otherwise).
//   TooLarge     an entry expands beyond the entry limit or beyond the size it declares: its
//                writing stops as soon as either is passed, so a lying archive writes no more than
//                it declared.
//   TooLargeInTotal  the entries written expand beyond the total limit (the same way).
//   Conflicting  a wanted name stands twice with different contents (twice with the same
//                contents is one file, as archives of earlier versions hold CONFIG.DBF).
// The file of an entry that fails is removed, never left half written.
//   onEntry    called after each extracted entry with its 1-based position among them.
//   keepAlive  called now and then while an entry is being written.
// declaredZipSizes: what the wanted entries say they expand to, in all (a name counted once: its
// second entry is compared, not written), the largest of them, and each wanted name the archive
// holds (as the wanted names give it) with what its first entry says; total -1 when the archive
// cannot be read. Only a first look: the extraction holds the entries to the limits whatever they
// declare.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace utilities {

struct ZipExtractCallbacks {
    std::function<void(int position)> onEntry;
    std::function<void()> keepAlive;
};

struct ZipLimits {
    qint64 entryBytes; // one entry
    qint64 totalBytes; // all the entries written
};

enum class ZipExtractResult { Extracted, Failed, WriteFailed, NoSpace, TooLarge, TooLargeInTotal, Conflicting };

[[nodiscard]] ZipExtractResult extractZipEntries(const QString &archivePath, const QStringList &wantedNames,
                                                 const QString &folder, const ZipLimits &limits,
                                                 const ZipExtractCallbacks &callbacks = {});
struct ZipDeclared {
    qint64 total = -1;
    qint64 largest = 0;
    QMap<QString, qint64> sizes;
};
ZipDeclared declaredZipSizes(const QString &archivePath, const QStringList &wantedNames);

} // namespace utilities
