// Users with their permission rows as the user register writes them, action-log rows put
// straight into LOG00, and the screens' grids read line by line.
#pragma once

#include "../settings/workstation_fixture.h"

#include "registers/users/user_permissions.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/text/date.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace permtest {

inline QString dmy(const text::Date &date) { return QString::fromStdU16String(date.toText()); }

class Users : public utilitytest::Workstation {
  protected:
    static void addUser(const char *code, const char *name, const char *login)
    {
        addRow("USU", {{"USU_Codigo", QString::fromUtf8(code)}, {"USU_Nome", QString::fromUtf8(name)}, {"USU_Login", QString::fromUtf8(login)}, {"USU_AI", u"A"_s}});
        core::OPEN_FILES({"PER"});
        ASSERT_TRUE(registers::appendPermissionRows(QString::fromLatin1(code)));
        core::engine().close("PER");
    }
    static void addLog(const char *user, const text::Date &date, const char *time, const char *text)
    {
        core::OPEN_FILES({"LOG"});
        dbf::WorkArea &log = core::areaOf("LOG");
        ASSERT_TRUE(log.append());
        core::setFieldStr(log, "LOG_CodUSU", QString::fromLatin1(user));
        core::setFieldDate(log, "LOG_DATA", date);
        core::setFieldStr(log, "LOG_Hora", QString::fromLatin1(time));
        core::setFieldStr(log, "LOG_Desc", QString::fromUtf8(text));
        log.commit();
        log.unlock();
        core::engine().close("LOG");
    }
    // The stored PER_Ativo of a user's permission code, read as another workstation would (so
    // also while a screen holds PER open).
    static QString stored(const char *user, const char *code)
    {
        const bool wasOpen = core::engine().isOpen("PER");
        if (!wasOpen)
            core::OPEN_FILES({"PER"});
        const std::string path = core::areaOf("PER").path();
        if (!wasOpen)
            core::engine().close("PER");
        dbf::Engine other;
        EXPECT_TRUE(other.open(path, "PER", dbf::OpenMode::Shared));
        dbf::WorkArea &per = *other.area("PER");
        per.setOrder(3);
        const bool found =
            per.seek(core::toKey(QString::fromLatin1(user) + QString::fromLatin1(code).leftJustified(20)));
        const QString v = found ? core::fieldStr(per, "PER_Ativo") : QStringLiteral("?");
        other.closeAll();
        return v;
    }
};

inline kit::BrowseGrid &grid(kit::Dialog &d, int id)
{
    auto *g = d.control(id)->findChild<kit::BrowseGrid *>();
    EXPECT_NE(g, nullptr);
    return *g;
}

// Each shown line as its trimmed cells joined by "|".
inline QStringList lines(kit::Dialog &d, int id)
{
    kit::BrowseGrid &g = grid(d, id);
    QStringList out;
    for (int line = 0; line < g.rowCount(); ++line) {
        QStringList cells;
        for (int column = 0; column < g.columnCount(); ++column)
            cells << g.cellText(line, column).trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace permtest
