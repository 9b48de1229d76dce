#include "core/access/switch_store.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/row_lock.h"

namespace core {
namespace {

QString &flagOf(Settings &s, AccessSwitch which)
{
    switch (which) {
    case AccessSwitch::Login: return s.AMB_LOGINSN;
    case AccessSwitch::PermissionControl: return s.AMB_PERSN;
    case AccessSwitch::ActionLog: break;
    }
    return s.AMB_LOGSN;
}

QString flag(bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

void readAccessSwitches()
{
    dbf::Engine &db = engine();
    const bool openedHere = !db.isOpen("C00");
    if (openedHere)
        OPEN_FILES({"C00"});
    dbf::WorkArea *c00 = db.area("C00");
    if (c00)
        c00->goTop();
    for (const auto &w : accessSwitchWords()) {
        // An unopened table reads like an empty one: blanks, so every switch is on.
        const std::string stored = c00 ? c00->getString(w.field) : std::string();
        flagOf(amb(), w.which) = flag(accessSwitchReadsOn(w.which, stored));
    }
    if (openedHere && db.isOpen("C00"))
        db.close("C00");
}

bool writeAccessSwitch(AccessSwitch which, bool on)
{
    dbf::WorkArea &c00 = areaOf("C00");
    c00.goTop();
    dbf::RowLock row = c00.eof() ? dbf::RowLock::appended(c00) : dbf::RowLock(c00);
    if (!row.held())
        return false;
    c00.setString(accessSwitchWords(which).field, accessSwitchStoredWord(which, on));
    c00.commit();
    row.unlock();
    flagOf(amb(), which) = flag(on);
    return true;
}

} // namespace core
