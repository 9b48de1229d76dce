#include "utilities/backup/restore.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/paths.h"
#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "utilities/backup/backup_files.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/meter_wait_box.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/tables_in_use.h"
#include "utilities/backup/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <exception>

namespace utilities {

using namespace backup_texts;

namespace {

constexpr char kCheckAlias[] = "RESTAURA_TESTE";
constexpr char kVersionAlias[] = "VERSAOB";

std::string local(const QString &path) { return QFile::encodeName(path).toStdString(); }

bool isTable(const QString &name) { return name.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive); }

// A staged table must open as a table before it may replace one.
bool opensAsTable(const QString &path)
{
    dbf::Engine &engine = core::engine();
    try {
        const bool opened = engine.open(local(path), kCheckAlias, dbf::OpenMode::Exclusive);
        if (opened)
            engine.area(kCheckAlias)->recCount();
        engine.close(kCheckAlias);
        return opened;
    } catch (const std::exception &) {
        engine.close(kCheckAlias);
        return false;
    }
}

QString versionMessage(const QString &backupVersion, const QString &programVersion)
{
    return u(kVersionDiffers1) + backupVersion + u(kVersionDiffers2) + programVersion + u(kVersionDiffers3) +
           backupVersion + u(kVersionDiffers4);
}

} // namespace

QString PRERESTAURACAO(const QString &archive)
{
    const QString folder = QDir::current().filePath(u(kVersionFolder));
    const std::string versionPath = local(QDir(folder).filePath(u(kVersionFile)));
    // A version file left by an earlier restore must not stand in for a missing one.
    core::removeAnyCase(versionPath);
    extractZipEntries(archive, {u(kVersionFile)}, folder);
    if (!core::fileExistsAnyCase(versionPath))
        return u(kNoVersion);
    dbf::Engine &engine = core::engine();
    QString version = u(kNoVersion);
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
    return version;
}

RestoreOutcome restoreArchive(const QString &archive, Meter *meter)
{
    RestoreOutcome outcome;
    const QDir working = QDir::current();
    QTemporaryDir staging(working.filePath(QStringLiteral("restauracao-XXXXXX")));
    if (!staging.isValid())
        return outcome;
    const QString stagingFolder = staging.filePath(QStringLiteral("novos"));

    const QStringList names = restoreNames();
    ZipExtractCallbacks callbacks;
    if (meter) {
        const int total = static_cast<int>(names.size());
        callbacks.onEntry = [meter, total](int position) { meter->setValue(position * 100 / total); };
        callbacks.keepAlive = [meter] { meter->keepAlive(); };
    }
    if (!extractZipEntries(archive, names, stagingFolder, callbacks))
        return outcome;

    std::vector<Replacement> replacements;
    std::vector<std::string> tablesReplaced;
    const QDir staged(stagingFolder);
    QStringList seen;
    for (const QString &name : names) {
        if (seen.contains(name) || !staged.exists(name))
            continue;
        seen << name;
        const QString prepared = staged.filePath(name);
        if (isTable(name) && !opensAsTable(prepared))
            return outcome;
        const std::string target = core::workingPath(local(name));
        replacements.push_back({prepared, QFile::decodeName(target.c_str())});
        if (isTable(name))
            tablesReplaced.push_back(target);
    }
    if (replacements.empty())
        return outcome;

    outcome.tablesInUse = tablesInUse(tablesReplaced);
    if (!outcome.tablesInUse.isEmpty()) {
        outcome.kind = RestoreOutcome::TablesInUse;
        return outcome;
    }
    if (replaceAllOrNothing(replacements, staging.filePath(QStringLiteral("anteriores"))))
        outcome.kind = RestoreOutcome::Restored;
    return outcome;
}

void RESTAURA()
{
    core::engine().closeAll();
    if (!kit::msgNoYes(u(kRestoreQuestion))) {
        kit::msgInfo(u(kRestoreRefused), u(kAviso));
        return;
    }
    const QString archive = kit::getOpenFileName(u(kZipMask), u(kRestoreOpenTitle), QDir::currentPath());
    if (archive.isEmpty())
        return;
    const QString backupVersion = PRERESTAURACAO(archive).trimmed();
    if (backupVersion == u(kNoVersion)) {
        kit::msgInfo(u(kNotABackup), u(kInformacao));
        return;
    }
    const QString programVersion = core::amb().CVERSAO.trimmed();
    if (!backupVersion.startsWith(programVersion)) {
        kit::msgInfo(versionMessage(backupVersion, programVersion), u(kInformacao));
        return;
    }

    runWithMeter(u(kRestoreWait), [&](Meter &meter) {
        const RestoreOutcome outcome = restoreArchive(archive, &meter);
        switch (outcome.kind) {
        case RestoreOutcome::Restored:
            kit::msgInfo(u(kRestoreDone));
            break;
        case RestoreOutcome::TablesInUse:
            // Nothing changed, and the indexes of tables open elsewhere cannot be rebuilt either.
            kit::msgInfo(u(kRestoreInUse) + QLatin1Char('\n') + outcome.tablesInUse.join(QLatin1Char('\n')));
            return;
        case RestoreOutcome::Failed:
            kit::msgInfo(u(kRestoreFailed));
            break;
        }
        REEINDEXAR(u(kAfterRestore));
    });
}

} // namespace utilities
