#include "utilities/backup/restore.h"

#include "core/errors/engine_error_text.h"
#include "core/implementation/implementation_settings.h"
#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/paths.h"
#include "core/tables/table_set.h"
#include "platform/dbf/whole_file.h"
#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "utilities/backup/backup_files.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/free_space.h"
#include "utilities/backup/index_rebuild.h"
#include "utilities/backup/meter_wait_box.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/restore_end.h"
#include "utilities/backup/restore_room.h"
#include "utilities/backup/room_figures.h"
#include "utilities/backup/staged_tables.h"
#include "utilities/backup/table_holds.h"
#include "utilities/backup/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <exception>
#include <optional>

namespace utilities {

using namespace backup_texts;
using namespace Qt::StringLiterals;

namespace {

constexpr char kVersionAlias[] = "VERSAOB";
constexpr qint64 kMegabyte = 1024 * 1024;

std::string local(const QString &path) { return QFile::encodeName(path).toStdString(); }

bool isTable(const QString &name) { return name.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive); }

qint64 entryLimitBytes() { return static_cast<qint64>(core::amb().restoreEntryLimitMb * kMegabyte); }

qint64 totalLimitBytes() { return core::implementationSettings().restoreTotalLimitMb * kMegabyte; }

qint64 megabytesUp(qint64 bytes) { return (bytes + kMegabyte - 1) / kMegabyte; }

QString workingFolderShown() { return QDir::toNativeSeparators(QDir::currentPath()); }

QString versionFilePath() { return QDir(QDir::current().filePath(kVersionFolder)).filePath(kVersionFile); }

QString versionMessage(const QString &backupVersion, const QString &programVersion)
{
    return kVersionDiffers1 + backupVersion + kVersionDiffers2 + programVersion + kVersionDiffers3 + backupVersion +
           kVersionDiffers4;
}

QString countShown(qint64 n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

// The figures of a refusal for want of room or files are shown only where the disk has less free
// than the restore counted: otherwise nothing backs them.
QString refusalMessage(const RestoreOutcome &outcome)
{
    switch (outcome.kind) {
    case RestoreOutcome::TablesInUse:
        return kRestoreInUse + QLatin1Char('\n') + outcome.tablesInUse.join(QLatin1Char('\n'));
    case RestoreOutcome::TooLarge: return kRestoreTooLarge.arg(megabytesUp(outcome.limitBytes));
    case RestoreOutcome::NoSpace: {
        if (outcome.freeBytes < 0 || outcome.neededBytes <= outcome.freeBytes)
            return kRestoreNoRoomLeft.arg(workingFolderShown());
        const RoomFigures room = roomFigures(outcome.neededBytes, outcome.freeBytes);
        return kRestoreNoSpace.arg(workingFolderShown(), room.needed, room.free);
    }
    case RestoreOutcome::NoFiles:
        if (outcome.freeFiles < 0 || outcome.neededFiles <= outcome.freeFiles)
            return kRestoreNoFilesLeft.arg(workingFolderShown());
        return kRestoreNoFiles.arg(workingFolderShown(), countShown(outcome.neededFiles),
                                   countShown(outcome.freeFiles));
    case RestoreOutcome::Restored:
    case RestoreOutcome::Failed:
    case RestoreOutcome::NotABackup: break;
    }
    return {};
}

// The staging folder goes with the restore, however it ends - unless a journal stands beside it:
// then it holds the files the next start needs to undo an interrupted swap, or the old files until
// the restore has ended. It is made through the engine's file layer (throws dbf::Error).
class StagingFolder {
  public:
    StagingFolder()
        : dir_(QFile::decodeName(dbf::makeUniqueFolder(local(QDir::current().filePath(u"restauracao-"_s))).c_str()))
    {
    }
    ~StagingFolder()
    {
        if (!QFile::exists(restoreJournalPath()))
            dir_.removeRecursively();
    }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;
    QString filePath(const QString &name) const { return dir_.filePath(name); }

  private:
    QDir dir_;
};

const core::TableDef *indexedTableOf(const QString &fileName)
{
    for (const core::TableDef *table : indexedTables())
        if (fileName.compare(QLatin1String(table->file), Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

QString workingTarget(const std::string &fileName) { return QFile::decodeName(core::workingPath(fileName).c_str()); }

bool diskFull(const dbf::Error &e) { return e.kind() == dbf::ErrorKind::DiskFull; }

// A refusal for want of room or files: what the restore counted, and what the disk has free now.
RestoreOutcome wantOf(RestoreOutcome::Kind kind, const RestoreRoom &need)
{
    RestoreOutcome outcome;
    outcome.kind = kind;
    const DiskRoom disk = diskRoomIn(QDir::currentPath());
    outcome.neededBytes = need.bytes;
    outcome.freeBytes = disk.freeBytes;
    outcome.neededFiles = need.files;
    outcome.freeFiles = disk.freeFiles;
    return outcome;
}

// What a disk that refused a write for want of space lacked, looked at while what the restore
// wrote still takes its place: files, when it can make no more of them (but the one the failed
// step may have let go of, its journal) and has room left; room otherwise.
RestoreOutcome::Kind lackOfTheFilledDisk()
{
    const DiskRoom disk = diskRoomIn(QDir::currentPath());
    return disk.freeFiles >= 0 && disk.freeFiles <= 1 && disk.freeBytes != 0 ? RestoreOutcome::NoFiles
                                                                             : RestoreOutcome::NoSpace;
}

// The refusals that the archive's declared sizes decide before anything is written, in this
// order: an archive that cannot be read (Failed), an entry beyond the entry limit (no backup of
// the program, as when the extraction meets it), the whole beyond the total limit, then more room
// or more files than the disk has free for what the restore counted it takes.
std::optional<RestoreOutcome> refusalBeforeWriting(const ZipDeclared &sizes, const RestoreRoom &need,
                                                   const DiskRoom &disk)
{
    RestoreOutcome outcome;
    outcome.limitBytes = totalLimitBytes();
    if (sizes.total < 0)
        return outcome;
    if (sizes.largest > entryLimitBytes()) {
        outcome.kind = RestoreOutcome::NotABackup;
        return outcome;
    }
    if (sizes.total > outcome.limitBytes) {
        outcome.kind = RestoreOutcome::TooLarge;
        return outcome;
    }
    if (disk.freeBytes >= 0 && need.bytes > disk.freeBytes)
        return wantOf(RestoreOutcome::NoSpace, need);
    if (disk.freeFiles >= 0 && need.files > disk.freeFiles)
        return wantOf(RestoreOutcome::NoFiles, need);
    return std::nullopt;
}

// A disk that filled although the count fitted it: the figures come once the staging folder has
// gone (wantOf).
void markDiskFilled(RestoreOutcome &outcome) { outcome.kind = lackOfTheFilledDisk(); }

// Builds the index of every staged table that has one, beside it, and puts it in the swap right
// after its table: the restored tables come with indexes built over their own rows. Throws
// dbf::Error (rows that cannot be read, no room for an index).
void buildStagedIndexes(std::vector<Replacement> &replacements, Meter *meter)
{
    std::vector<Replacement> withIndexes;
    for (const Replacement &r : replacements) {
        withIndexes.push_back(r);
        const core::TableDef *table = indexedTableOf(QFileInfo(r.prepared).fileName());
        if (!table)
            continue;
        if (meter)
            meter->keepAlive();
        core::engine().createIndex(local(r.prepared), table->tags);
        const std::string index = dbf::indexPathFor(local(r.prepared));
        withIndexes.push_back(
            {QFile::decodeName(dbf::findFileAnyCase(index).c_str()), workingTarget(table->indexFile())});
    }
    replacements = std::move(withIndexes);
}

} // namespace

QString PRERESTAURACAO(const QString &archive, VersionFileWrite *written)
{
    const QString folder = QDir::current().filePath(kVersionFolder);
    const std::string versionPath = local(versionFilePath());
    // A version file left by an earlier restore must not stand in for a missing one.
    core::removeAnyCase(versionPath);
    const ZipExtractResult extracted =
        extractZipEntries(archive, {kVersionFile}, folder, {entryLimitBytes(), entryLimitBytes()});
    if (written)
        *written = extracted == ZipExtractResult::NoSpace       ? VersionFileWrite::DiskFull
                   : extracted == ZipExtractResult::WriteFailed ? VersionFileWrite::Failed
                                                                : VersionFileWrite::Written;
    if (extracted != ZipExtractResult::Extracted || !core::fileExistsAnyCase(versionPath)) {
        core::removeAnyCase(versionPath);
        return kNoVersion;
    }
    dbf::Engine &engine = core::engine();
    QString version = kNoVersion;
    try {
        if (engine.open(versionPath, kVersionAlias, dbf::OpenMode::Exclusive)) {
            dbf::WorkArea &area = *engine.area(kVersionAlias);
            area.goTop();
            version = core::fieldStr(area, "VERSAO");
        }
    } catch (const std::exception &) {
        // Not a version stamp of the program: the archive is not one of its backups.
    }
    engine.close(kVersionAlias);
    if (version == kNoVersion)
        core::removeAnyCase(versionPath);
    return version;
}

namespace {

// The restore from its staging folder on, which is gone when it returns.
RestoreOutcome restoreStaged(const QString &archive, const QStringList &names, Meter *meter)
{
    RestoreOutcome outcome;
    outcome.limitBytes = totalLimitBytes();
    std::optional<StagingFolder> made;
    try {
        made.emplace();
    } catch (const dbf::Error &e) {
        if (diskFull(e))
            markDiskFilled(outcome);
        return outcome;
    }
    const StagingFolder &staging = *made;
    const QString stagingFolder = staging.filePath(QStringLiteral("novos"));
    ZipExtractCallbacks callbacks;
    if (meter) {
        const int total = static_cast<int>(names.size());
        callbacks.onEntry = [meter, total](int position) { meter->setValue(position * 100 / total); };
        callbacks.keepAlive = [meter] { meter->keepAlive(); };
    }
    switch (extractZipEntries(archive, names, stagingFolder, {entryLimitBytes(), totalLimitBytes()}, callbacks)) {
    case ZipExtractResult::Extracted: break;
    case ZipExtractResult::Failed:
    case ZipExtractResult::WriteFailed: return outcome;
    case ZipExtractResult::NoSpace: markDiskFilled(outcome); return outcome;
    case ZipExtractResult::TooLargeInTotal: outcome.kind = RestoreOutcome::TooLarge; return outcome;
    case ZipExtractResult::TooLarge:
    case ZipExtractResult::Conflicting: outcome.kind = RestoreOutcome::NotABackup; return outcome;
    }

    std::vector<Replacement> replacements;
    const QDir staged(stagingFolder);
    QStringList seen;
    for (const QString &name : names) {
        if (seen.contains(name))
            continue;
        seen << name;
        if (!staged.exists(name)) {
            if (isTable(name) && name != QLatin1String(kOptionalBackupFile)) {
                outcome.kind = RestoreOutcome::NotABackup;
                return outcome;
            }
            continue;
        }
        const QString prepared = staged.filePath(name);
        if (isTable(name)) {
            const std::vector<dbf::FieldSpec> *layout = backupTableLayout(name);
            bool opened = false;
            if (!layout || !hasLayout(prepared, *layout, opened)) {
                // A damaged table is a failed restore; a table of another layout is no backup.
                outcome.kind = opened ? RestoreOutcome::NotABackup : RestoreOutcome::Failed;
                return outcome;
            }
        }
        replacements.push_back({prepared, workingTarget(local(name))});
    }

    // From here until the restore has ended nobody else may open a table of the set: neither the
    // one in place, which is about to be set aside, nor the staged one that takes its place.
    TableHolds holds;
    outcome.tablesInUse = holdTables(tablesOfTheRestore(), holds);
    if (!outcome.tablesInUse.isEmpty()) {
        outcome.kind = RestoreOutcome::TablesInUse;
        return outcome;
    }
    std::vector<std::string> stagedTables;
    for (const Replacement &r : replacements)
        if (isTable(r.prepared))
            stagedTables.push_back(local(r.prepared));
    if (!holdTables(stagedTables, holds).isEmpty())
        return outcome;
    try {
        buildStagedIndexes(replacements, meter);
    } catch (const dbf::Error &e) {
        if (diskFull(e))
            markDiskFilled(outcome);
        return outcome;
    } catch (const std::exception &) {
        return outcome;
    }
    const SwapResult swapped =
        replaceAllOrNothing(replacements, staging.filePath(QStringLiteral("anteriores")), restoreJournalPath());
    if (!swapped) {
        if (swapped.failure && diskFull(*swapped.failure))
            markDiskFilled(outcome);
        return outcome;
    }
    holdUntilRestoreEnds(std::move(holds));
    outcome.kind = RestoreOutcome::Restored;
    return outcome;
}

} // namespace

RestoreOutcome restoreArchive(const QString &archive, Meter *meter)
{
    // What the archive says it holds, and what the restore takes of the disk for it, before
    // anything is written. The extraction counts again what it writes: the sizes an archive
    // declares may lie.
    const QStringList names = restoreNames();
    const ZipDeclared sizes = declaredZipSizes(archive, names);
    const DiskRoom disk = diskRoomIn(QDir::currentPath());
    const RestoreRoom need = restoreRoom(sizes, disk.blockBytes, false);
    if (std::optional<RestoreOutcome> refused = refusalBeforeWriting(sizes, need, disk))
        return *refused;
    const RestoreOutcome outcome = restoreStaged(archive, names, meter);
    if (outcome.kind == RestoreOutcome::NoSpace || outcome.kind == RestoreOutcome::NoFiles)
        return wantOf(outcome.kind, need);
    return outcome;
}

void RESTAURA()
{
    core::engine().closeAll();
    if (!kit::msgNoYes(kRestoreQuestion)) {
        kit::msgInfo(kRestoreRefused, kAviso);
        return;
    }
    const QString archive = kit::getOpenFileName(kZipMask, kRestoreOpenTitle, QDir::currentPath());
    if (archive.isEmpty())
        return;
    // The room the whole restore takes, its version file first, before anything is written: a
    // backup (one with a version file) that the disk has no room or no more files for is refused
    // now. Whether it is one of this program's version, within the limits, is told after.
    const ZipDeclared sizes = declaredZipSizes(archive, restoreNames());
    const DiskRoom disk = diskRoomIn(QDir::currentPath());
    const RestoreRoom need = restoreRoom(sizes, disk.blockBytes, true);
    if (sizes.sizes.contains(QLatin1String(kVersionEntry)))
        if (const std::optional<RestoreOutcome> refused = refusalBeforeWriting(sizes, need, disk);
            refused && (refused->kind == RestoreOutcome::NoSpace || refused->kind == RestoreOutcome::NoFiles)) {
            kit::msgInfo(refusalMessage(*refused));
            return;
        }
    VersionFileWrite versionWritten = VersionFileWrite::Written;
    const QString backupVersion = PRERESTAURACAO(archive, &versionWritten).trimmed();
    // The disk filled all the same at the version file, or failed it: the archive may well be a
    // backup, and nothing has changed.
    if (versionWritten == VersionFileWrite::DiskFull) {
        kit::msgInfo(refusalMessage(wantOf(lackOfTheFilledDisk(), need)));
        return;
    }
    if (versionWritten == VersionFileWrite::Failed) {
        kit::msgInfo(kRestoreFailed);
        return;
    }
    if (backupVersion == kNoVersion) {
        kit::msgInfo(kNotABackup, kInformacao);
        return;
    }
    const QString programVersion = core::amb().CVERSAO.trimmed();
    if (!backupVersion.startsWith(programVersion)) {
        kit::msgInfo(versionMessage(backupVersion, programVersion), kInformacao);
        return;
    }

    runWithMeter(kRestoreWait, [&](Meter &meter) {
        RestoreOutcome outcome = restoreArchive(archive, &meter);
        if (outcome.kind != RestoreOutcome::Restored)
            core::removeAnyCase(local(versionFilePath()));
        // The next try writes the version file again: the room named is the whole count.
        if (outcome.kind == RestoreOutcome::NoSpace || outcome.kind == RestoreOutcome::NoFiles)
            outcome = wantOf(outcome.kind, need);
        switch (outcome.kind) {
        case RestoreOutcome::Restored: {
            // Its end (the indexes it did not bring, the scratch tables made anew) comes before the
            // box that ends it, which names a scratch table the disk left unmade.
            REEINDEXAR(kAfterRestore);
            const QStringList missing = core::missingScratchTables();
            kit::msgInfo(missing.isEmpty() ? kRestoreDone
                                           : kRestoreDoneScratchMissing.arg(workingFolderShown()) + QLatin1Char('\n') +
                                                 missing.join(QLatin1Char('\n')));
            return;
        }
        case RestoreOutcome::Failed: {
            // A swap that could not even be undone is left to the next start: nothing is built
            // over files half swapped. The one box comes after the reindexing, so that it also
            // tells a disk that failed that as well.
            std::optional<dbf::Error> reindexFailure;
            if (!QFile::exists(restoreJournalPath()))
                reindexFailure = reindexAfterFailedRestore();
            kit::msgInfo(reindexFailure ? kRestoreFailed + u"\n\n"_s +
                                              kRestoreFailedIndexesLeft.arg(core::engineErrorCause(*reindexFailure),
                                                                            workingFolderShown())
                                        : kRestoreFailed);
            return;
        }
        case RestoreOutcome::NotABackup: kit::msgInfo(kNotABackup, kInformacao); return;
        case RestoreOutcome::TablesInUse:
        case RestoreOutcome::TooLarge:
        case RestoreOutcome::NoSpace:
        case RestoreOutcome::NoFiles:
            // Nothing changed, and nothing is reindexed: tables open elsewhere would refuse it.
            kit::msgInfo(refusalMessage(outcome));
            return;
        }
    });
}

} // namespace utilities
