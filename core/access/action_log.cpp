#include "core/access/action_log.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/row_lock.h"

namespace core {

bool appendLogRow(dbf::WorkArea &log, const QString &codUsu, const QDateTime &when, const QString &text)
{
    dbf::RowLock row = dbf::RowLock::appended(log);
    if (!row.held())
        return false;
    setFieldStr(log, "LOG_CodUSU", codUsu);
    log.setDate("LOG_DATA", when.date().toString(QStringLiteral("yyyyMMdd")).toStdString());
    setFieldStr(log, "LOG_Hora", when.time().toString(QStringLiteral("HH:mm:ss")));
    setFieldStr(log, "LOG_Desc", text.left(kLogTextLength));
    log.commit();
    return true;
}

void GERA_LOG(const QString &text)
{
    const Settings &s = amb();
    if (!s.AMB_LOGSN.startsWith(u'S') || !s.AMB_LOGINSN.startsWith(u'S'))
        return;

    dbf::Engine &db = engine();
    const dbf::WorkArea *callersCurrent = db.current();
    const std::string callersAlias = callersCurrent ? callersCurrent->alias() : std::string();
    // A caller that already has LOG open keeps it open; no second open of the alias is tried.
    const bool openedHere = !db.isOpen("LOG");

    // A LOG opened here is closed and the caller's table made current again, on every way out
    // (explicitly: a destructor must not write). After a failed write only that first error goes on.
    auto putBack = [&] {
        if (openedHere && db.isOpen("LOG"))
            db.close("LOG");
        if (!callersAlias.empty())
            db.select(callersAlias);
    };
    try {
        if (openedHere)
            OPEN_FILES({"LOG"});
        // A row that could not be appended has gone to the error handler through the engine's
        // network-error hook; the action it records has happened all the same.
        if (dbf::WorkArea *log = db.area("LOG"))
            static_cast<void>(appendLogRow(*log, s.AMB_CODUSU, QDateTime::currentDateTime(), text));
    } catch (...) {
        try {
            putBack();
        } catch (...) {
        }
        throw;
    }
    putBack();
}

} // namespace core
