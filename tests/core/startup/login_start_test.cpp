// Start-up with login and permission control on: the login dialog comes before anything else,
// and the menu and tool bar follow the logged user's permission rows.
#include "core/access/login.h"
#include "core/access/passwords.h"
#include "core/access/switch_store.h"
#include "core/menu/menu_entries.h"
#include "core/menu/permission_codes.h"
#include "core/startup/f12_key.h"
#include "core/startup/main_program.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "../access/templates.h"
#include "../tables/expected_boxes.h"
#include "../tables/temp_folder.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/main_window/main_window.h"
#include "platform/kit/main_window/message_bar.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace ids = core::login_ids;

// Appends a row to an open table, sets string fields on it, commits it and unlocks it. An ASSERT
// failure on append only ends this helper.
void addRow(const char *alias, std::initializer_list<std::pair<const char *, QString>> values)
{
    dbf::WorkArea &area = core::areaOf(alias);
    ASSERT_TRUE(area.append());
    for (const auto &[field, value] : values)
        core::setFieldStr(area, field, value);
    area.commit();
    area.unlock();
}

// Each test starts in a folder of created tables with login and permission control switched on,
// and one active user whose code is 0001.
class LoginStart : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The program templates are registered before any table is touched.
        ASSERT_TRUE(coretest::registerProgramTemplates());
        // C00 must be open to write the switches, USU to add the user and PER to add the
        // permission rows.
        core::OPEN_FILES({"C00", "USU", "PER"});
        ASSERT_TRUE(core::writeAccessSwitch(core::AccessSwitch::Login, true));
        ASSERT_TRUE(core::writeAccessSwitch(core::AccessSwitch::PermissionControl, true));
        // The password is stored hashed by core::hashPassword, so the dialog's plain "segredo" has
        // to match that hash.
        addRow("USU", {{"USU_Codigo", u"0001"_s},
                       {"USU_Login", u"ana"_s},
                       {"USU_Senha", QString::fromStdString(core::hashPassword(u"segredo"_s))},
                       {"USU_AI", u"A"_s}});
        // One permission row per permission code, all active except code "1.4". The test below
        // expects that one inactive row to remove "Fornecedores".
        for (const core::PermissionCode &p : core::permissionCodes())
            addRow("PER", {{"PER_CodUSU", u"0001"_s},
                           {"PER_CodMOD", QString::fromUtf8(p.code)},
                           {"PER_Ativo", std::string_view(p.code) == "1.4" ? u"N"_s : u"S"_s}});
        // Everything is closed before prepareProgram, so the start-up opens its tables itself.
        core::engine().closeAll();
        core::prepareProgram();
    }

    coretest::TempFolder folder{testdata::DataFolder::Tables::Created};
};

TEST_F(LoginStart, PermissionsShapeTheMenuAndTheToolBar)
{
    std::unique_ptr<kit::MainWindow> window;
    {
        coretest::ExpectedBoxes boxes;
        boxes.onDialog([](kit::Dialog &dialog) {
            // F12 stays off until a user has logged in.
            EXPECT_FALSE(core::f12Active()); // nobody logged in yet
            dialog.edit(ids::kLogin).setValue(u"ana"_s);
            dialog.edit(ids::kPassword).setValue(u"segredo"_s);
            dialog.button(ids::kConfirmar).press();
        });
        // startUp returns the main window only after the login dialog is confirmed.
        window = core::startUp();
    }
    ASSERT_NE(window, nullptr);
    // After the login, the settings hold the code of the user who logged in.
    EXPECT_EQ(core::amb().AMB_CODUSU, u"0001"_s);
    EXPECT_TRUE(core::f12Active());

    QStringList buttons;
    // Separators are skipped, so only the captions of real buttons are compared.
    for (QAction *a : window->toolBar()->actions())
        if (!a->isSeparator())
            buttons << a->text();
    // "Produtos" comes first because "Fornecedores", the first button when permissions are off, is
    // dropped for this user.
    EXPECT_EQ(buttons.value(0), u"Produtos"_s);
    EXPECT_FALSE(buttons.contains(u"Fornecedores"_s));

    QStringList cadastros;
    for (QAction *top : window->menuBar()->actions())
        if (top->text() == u"Cadastros"_s && top->menu())
            for (QAction *a : top->menu()->actions())
                cadastros << a->text();
    // The menu must still have entries, so only the one entry without permission is hidden.
    EXPECT_FALSE(cadastros.isEmpty());
    EXPECT_FALSE(cadastros.contains(u"Fornecedores"_s));
}

TEST_F(LoginStart, WhatTheStartMendedBeforeTheLoginIsToldOnceTheUserIsKnown)
{
    core::OPEN_FILES({"C00"});
    // The action log is switched on so that the mended message gets a LOG row.
    ASSERT_TRUE(core::writeAccessSwitch(core::AccessSwitch::ActionLog, true));
    core::engine().closeAll();
    // What the start mends before the login (an interrupted restore put back) is said at once...
    core::tellMended(u"Restauração interrompida desfeita"_s);
    // Lets the events queued by tellMended run before the start-up begins, while no user is known
    // yet.
    QCoreApplication::processEvents();
    std::unique_ptr<kit::MainWindow> window;
    {
        coretest::ExpectedBoxes boxes;
        boxes.onDialog([](kit::Dialog &dialog) {
            dialog.edit(ids::kLogin).setValue(u"ana"_s);
            dialog.edit(ids::kPassword).setValue(u"segredo"_s);
            dialog.button(ids::kConfirmar).press();
        });
        window = core::startUp();
    }
    ASSERT_NE(window, nullptr);
    // ...but reaches the message bar and the action log under the user who logged in.
    EXPECT_EQ(window->messageBar().message(), u"Restauração interrompida desfeita"_s);
    core::OPEN_FILES({"LOG"});
    dbf::WorkArea &log = core::areaOf("LOG");
    QStringList logged;
    // Each LOG row is reduced to its user code and trimmed description, so the check below needs
    // both to match.
    for (log.goTop(); !log.eof(); log.skip())
        logged << core::fieldStr(log, "LOG_CodUSU") + u' ' + core::fieldStr(log, "LOG_Desc").trimmed();
    // Tables are closed before the check, so a failed expectation leaves nothing open.
    core::engine().closeAll();
    EXPECT_TRUE(logged.contains(u"0001 Restauração interrompida desfeita"_s)) << logged.join(u'|').toStdString();
}

// Pressing "Fechar" in the login dialog makes startUp return no window. F12 stays off and no work
// area is current.
TEST_F(LoginStart, AGivenUpLoginEndsTheStart)
{
    coretest::ExpectedBoxes boxes;
    boxes.onDialog([](kit::Dialog &dialog) { dialog.button(ids::kFechar).press(); });
    EXPECT_EQ(core::startUp(), nullptr);
    EXPECT_FALSE(core::f12Active());
    EXPECT_EQ(core::engine().current(), nullptr);
}

} // namespace
