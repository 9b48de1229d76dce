#include "utilities/backup/backup.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/row_lock.h"
#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "utilities/backup/backup_files.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/meter_wait_box.h"
#include "utilities/backup/zip_writer.h"

#include <QDir>

namespace utilities {

using namespace backup_texts;

QString backupArchiveName(const QString &chosen)
{
    QString name = chosen.trimmed();
    name.remove(QStringLiteral(".zip"), Qt::CaseSensitive);
    return name + QStringLiteral(".zip");
}

bool BACKUPOK(const text::Date &today)
{
    kit::msgInfo(kBackupDone, kInformacao);
    core::OPEN_FILES({QStringLiteral("UBA")});
    dbf::WorkArea *uba = core::engine().area("UBA");
    if (!uba)
        return true; // the failed open has been reported
    uba->goTop();
    // A UBA00 emptied by hand gets its row back instead of losing the date.
    dbf::RowLock row = uba->eof() ? dbf::RowLock::appended(*uba) : dbf::RowLock(*uba);
    const bool locked = row.held();
    if (locked) {
        core::setFieldDate(*uba, "UBA_Data", today);
        uba->commit();
        row.unlock();
    }
    core::engine().close("UBA");
    if (!locked)
        kit::msgStop(kBackupDateLocked, kAtencao);
    return true;
}

void BACKUP()
{
    core::engine().closeAll();
    if (!kit::msgNoYes(kBackupQuestion)) {
        kit::msgInfo(kBackupRefused, kAviso);
        return;
    }
    const std::vector<ZipSourceFile> sources = backupSources();
    const QString chosen = kit::getSaveFileName(kZipMask, kBackupSaveTitle, QDir::currentPath());
    if (chosen.isEmpty())
        return;
    const QString archive = backupArchiveName(chosen);

    runWithMeter(kBackupWait, [&](Meter &meter) {
        ZipWriteCallbacks callbacks;
        const int total = static_cast<int>(kBackupFiles.size());
        callbacks.beforeFile = [&meter, total](int position) { meter.setValue(position * 100 / total); };
        callbacks.keepAlive = [&meter] { meter.keepAlive(); };
        if (writeZipArchive(archive, sources, kDeflateLevel, callbacks)) {
            // The list ends with CONFIG.DBF again, stored once: the meter still ends full.
            meter.setValue(100);
            BACKUPOK();
        } else
            kit::msgInfo(kBackupFailed);
    });
}

} // namespace utilities
