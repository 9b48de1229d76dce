// A fresh data set in a temporary working folder, with helpers to put users, permission rows and
// switch states into it. Password hashing runs at a low iteration count here.
#pragma once

#include "../tables/temp_folder.h"

#include "core/access/passwords.h"
#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"

#include <gtest/gtest.h>

namespace coretest {

class AccessTables : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder_ = std::make_unique<TempFolder>(testdata::DataFolder::Tables::Created);
        core::setPasswordIterationsForTests(1000);
    }
    void TearDown() override
    {
        core::setPasswordIterationsForTests(0);
        folder_.reset();
    }

    static void addRow(const char *alias, const std::vector<std::pair<const char *, QString>> &values)
    {
        testdata::Row row(alias);
        for (const auto &[field, value] : values)
            row.text(field, value);
        row.add();
    }
    static void addUser(const QString &code, const QString &login, const QString &storedPassword,
                        const QString &active = QStringLiteral("A"))
    {
        addRow("USU", {{"USU_Codigo", code},
                       {"USU_Nome", QStringLiteral("Usuário ") + code},
                       {"USU_Login", login},
                       {"USU_Senha", storedPassword},
                       {"USU_AI", active}});
    }
    static void addPermission(const QString &user, const QString &code, const QString &ativo)
    {
        addRow("PER", {{"PER_CodUSU", user}, {"PER_CodMOD", code}, {"PER_Ativo", ativo}});
    }
    static void setSwitches(const char *login, const char *permission, const char *log)
    {
        core::amb().AMB_LOGINSN = QString::fromLatin1(login);
        core::amb().AMB_PERSN = QString::fromLatin1(permission);
        core::amb().AMB_LOGSN = QString::fromLatin1(log);
    }

  private:
    std::unique_ptr<TempFolder> folder_;
};

} // namespace coretest
