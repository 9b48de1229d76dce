// Users in a fresh data set, and the user register screen run as the menu runs it.
#pragma once

#include "../register_fixture.h"

#include "registers/users/user_screen.h"

#include "core/access/passwords.h"
#include "core/menu/permission_codes.h"
#include "platform/dbf/workarea.h"

namespace usertest {

class UserTables : public registertest::RegisterTables {
  protected:
    void SetUp() override
    {
        RegisterTables::SetUp();
        // The real iteration count makes every save slow under the sanitizers.
        core::setPasswordIterationsForTests(1000);
    }
    void TearDown() override
    {
        core::setPasswordIterationsForTests(0);
        RegisterTables::TearDown();
    }

    static void addUser(const QString &code, const QString &name, const QString &login,
                        const std::string &password = "segredo", const QString &ai = QStringLiteral("A"))
    {
        addRow("USU", {{"USU_Codigo", code}, {"USU_Nome", name}, {"USU_Login", login}, {"USU_AI", ai}});
        core::OPEN_FILES({"USU"});
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.setOrder(1);
        if (usu.seek(core::toKey(code)) && usu.lock()) {
            usu.setString("USU_Senha", core::hashPassword(QString::fromStdString(password)));
            usu.commit();
            usu.unlock();
        }
        core::engine().close("USU");
    }
    static void addPermission(const QString &user, const QString &code, const QString &granted = QStringLiteral("S"))
    {
        addRow("PER", {{"PER_CodUSU", user}, {"PER_CodMOD", code}, {"PER_Ativo", granted}});
    }
    // The menu opens these two before it calls the screen.
    static void runScreen()
    {
        core::OPEN_FILES({"USU", "PER"});
        registers::MANUT_USU();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
    static QStringList codes() { return column("USU", "USU_Codigo"); }

    // The stored row of a user, read by code; empty when there is none.
    static QString userField(const QString &code, const char *field)
    {
        core::OPEN_FILES({"USU"});
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.setOrder(1);
        const QString value = usu.seek(core::toKey(code)) ? core::fieldStr(usu, field) : QString();
        core::engine().close("USU");
        return value;
    }
    static std::string storedHash(const QString &code)
    {
        core::OPEN_FILES({"USU"});
        dbf::WorkArea &usu = core::areaOf("USU");
        usu.setOrder(1);
        const std::string value = usu.seek(core::toKey(code)) ? usu.getString("USU_Senha") : std::string();
        core::engine().close("USU");
        return value;
    }
    // "code=granted" for every permission row of a user, in record order.
    static QStringList permissions(const QString &user)
    {
        QStringList out;
        const QStringList users = column("PER", "PER_CodUSU");
        const QStringList mods = column("PER", "PER_CodMOD");
        const QStringList granted = column("PER", "PER_Ativo");
        for (int i = 0; i < users.size(); ++i)
            if (users[i] == user)
                out << mods[i].trimmed() + QLatin1Char('=') + granted[i];
        return out;
    }
};

} // namespace usertest
