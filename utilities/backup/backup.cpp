#include "utilities/backup/backup.h"

#include "core/errors/engine_error_text.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/opened_here.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/row_lock.h"
#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "utilities/backup/backup_files.h"
#include "utilities/backup/backup_texts.h"
#include "utilities/backup/meter_wait_box.h"
#include "utilities/backup/zip_writer.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace utilities {

using namespace backup_texts;

QString backupArchiveName(const QString &chosen)
{
    QString name = chosen.trimmed();
    name.remove(QStringLiteral(".zip"), Qt::CaseSensitive);
    return name + QStringLiteral(".zip");
}

namespace {

// Stores the date in UBA's one row: a single row written, the table as it was or with the date.
// False when another workstation holds the row.
bool storeBackupDate(const text::Date &today)
{
    core::OpenedHere opened({QStringLiteral("UBA")});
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
    opened.end();
    return locked;
}

} // namespace

bool BACKUPOK(const text::Date &today)
{
    // The date is stored before the success is told, so that one box tells both.
    bool locked = true;
    std::optional<dbf::Error> dateFailure;
    try {
        locked = storeBackupDate(today);
    } catch (const dbf::Error &e) {
        dateFailure = e;
    }
    kit::msgInfo(dateFailure ? kBackupDone + u"\n\n"_s + kBackupDateNotStored.arg(core::engineErrorCause(*dateFailure))
                             : kBackupDone,
                 kInformacao);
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
        std::optional<dbf::Error> why;
        if (writeZipArchive(archive, sources, kDeflateLevel, callbacks, &why)) {
            // The list ends with CONFIG.DBF again, stored once: the meter still ends full.
            meter.setValue(100);
            BACKUPOK();
        } else
            kit::msgInfo(why ? kBackupFailed + u"\n\n"_s + core::engineErrorCause(*why) + u'.' : kBackupFailed);
    });
}

} // namespace utilities
