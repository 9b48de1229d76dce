// The permission screen through its template: the empty start, a user's rows found by a typed
// code or the picker, toggling a row, an unknown user, and a row another workstation holds.
#include "permissions_fixture.h"

#include "utilities/permissions/permission_entries.h"
#include "utilities/permissions/permission_ids.h"
#include "utilities/permissions/permission_screen.h"

#include "registers/users/user_ids.h"

#include "core/menu/menu_entries.h"
#include "core/menu/permission_codes.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace utilities::permission_ids;
using namespace permtest;

namespace {

// Title shared by the information boxes this screen raises.
const QString kInformacao = u"Informação"_s;

class PermissionScreen : public Users {
  protected:
    // Opens PER and USU, runs the screen until it closes while the armed Script drives its dialog,
    // and checks that it leaves no table current.
    static void run()
    {
        core::OPEN_FILES({"PER", "USU"});
        utilities::MANUT_PER();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
};

// Both name the first permission code, which is the first row of a user's grid; the tests toggle
// that row and read it back with stored().
QString firstDescription() { return QString::fromUtf8(core::permissionCodes()[0].description); }
const char *firstCode() { return core::permissionCodes()[0].code; }

} // namespace

TEST_F(PermissionScreen, StartsEmptyAndAlterarAsksForAUserFirst)
{
    addUser("0001", "Ana", "ana");
    Script script;
    script.onDialog(u"fManut_PER"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Dá/Retira Permissão de Usuários"_s);
        EXPECT_EQ(d.widget<QGroupBox>(kUsuario)->title(), u"Usuário"_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_TRUE(lines(d, kGrid).isEmpty());
        EXPECT_FALSE(grid(d, kGrid).isEnabled());
        EXPECT_FALSE(d.edit(kLogin).isEnabled());
        EXPECT_FALSE(d.edit(kNome).isEnabled());
        // Expected once: Alterar with no user chosen raises it and puts the focus back on the
        // code.
        script.info(u"Primeiro deve selecionar um usuário"_s, kInformacao);
        click(d, kAlterar);
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
    // The refused Alterar wrote nothing, so Ana's first permission stays S.
    EXPECT_EQ(stored("0001", firstCode()), u"S"_s);
}

TEST_F(PermissionScreen, ATypedCodeShowsTheUsersRowsAndAlterarTogglesOne)
{
    addUser("0001", "Ana", "ana");
    addUser("0003", "Bruno", "bruno");
    Script script;
    script.onDialog(u"fManut_PER"_s, [&](kit::Dialog &d) {
        type(d, kCodigo, u"3"_s);
        leave(d);
        EXPECT_EQ(value(d, kCodigo), u"0003"_s);
        EXPECT_EQ(value(d, kLogin).trimmed(), u"bruno"_s);
        EXPECT_EQ(value(d, kNome).trimmed(), u"Bruno"_s);
        kit::BrowseGrid &g = grid(d, kGrid);
        EXPECT_TRUE(g.isEnabled());
        ASSERT_FALSE(lines(d, kGrid).isEmpty());
        // Grid lines read description|value; a granted permission shows S in black.
        EXPECT_EQ(lines(d, kGrid).first(), firstDescription() + u"|S"_s);
        EXPECT_EQ(g.rowColors(0).text, QColor(Qt::black));

        click(d, kAlterar);
        EXPECT_EQ(lines(d, kGrid).first(), firstDescription() + u"|N"_s);
        // The toggle is written to PER at once, while the screen is still open.
        EXPECT_EQ(stored("0003", firstCode()), u"N"_s);
        EXPECT_EQ(g.rowColors(0).text, QColor(255, 0, 0)) << "red on the selected row too";
        EXPECT_EQ(g.rowColors(1).text, QColor(Qt::black));
        // Moving the selection off row 0 must keep its red, so the colour follows the value and
        // not the selection.
        g.goDown();
        EXPECT_EQ(g.rowColors(0).text, QColor(255, 0, 0)) << "and once it is not selected";
        g.goTop();
        // A second toggle on the same row restores S, which the checks after the screen closes
        // read from the file.
        click(d, kAlterar);
        EXPECT_EQ(lines(d, kGrid).first(), firstDescription() + u"|S"_s);
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(stored("0003", firstCode()), u"S"_s);
    // Only the chosen user's row changed; Ana's stays S.
    EXPECT_EQ(stored("0001", firstCode()), u"S"_s);
}

TEST_F(PermissionScreen, TheGridHoldsEveryRowOfTheUserAndNoOther)
{
    addUser("0001", "Ana", "ana");
    addUser("0002", "Bia", "bia");
    // Stays -1 unless the dialog runs, so a dialog that never opens fails the count below.
    int rows = -1;
    Script script;
    script.onDialog(u"fManut_PER"_s, [&](kit::Dialog &d) {
        type(d, kCodigo, u"2"_s);
        leave(d);
        kit::BrowseGrid &g = grid(d, kGrid);
        // The grid's source holds one key per permission code, for Bia alone, though Ana has rows
        // too.
        rows = int(g.source()->keyCount());
        g.goBottom();
        // At the last row the PER record is still Bia's, so the grid ends with her rows.
        EXPECT_EQ(core::fieldStr("PER", "PER_CodUSU"), u"0002"_s);
        click(d, kFechar);
    });
    run();
    EXPECT_EQ(rows, int(core::permissionCodes().size()));
}

TEST_F(PermissionScreen, AnUnknownUserIsRefusedAndTheGridEmptied)
{
    addUser("0001", "Ana", "ana");
    Script script;
    script.onDialog(u"fManut_PER"_s, [&](kit::Dialog &d) {
        type(d, kCodigo, u"1"_s);
        leave(d);
        EXPECT_FALSE(lines(d, kGrid).isEmpty());
        script.info(u"Usuário não Cadastrado"_s, kInformacao);
        type(d, kCodigo, u"9"_s);
        leave(d);
        EXPECT_EQ(value(d, kCodigo).trimmed(), u""_s);
        EXPECT_EQ(value(d, kLogin).trimmed(), u""_s);
        EXPECT_EQ(value(d, kNome).trimmed(), u""_s);
        // A refused code also empties the grid left from user 0001 and disables it.
        EXPECT_TRUE(lines(d, kGrid).isEmpty());
        EXPECT_FALSE(grid(d, kGrid).isEnabled());
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
}

TEST_F(PermissionScreen, ThePickerFillsTheCodeAndItsUserIsShown)
{
    addUser("0001", "Ana", "ana");
    addUser("0002", "Bia", "bia");
    Script script;
    script.onDialog(u"fManut_PER"_s, [&](kit::Dialog &d) {
        // Registered inside the screen's handler, so it answers the picker opened from within this
        // dialog.
        script.onDialog(u"fBusca_USU"_s, [](kit::Dialog &picker) {
            kit::BrowseGrid &g = grid(picker, registers::user_ids::kPickerGrid);
            g.goBottom(); // by name: Bia
            click(picker, registers::user_ids::kSelecionar);
        });
        click(d, kBusca);
        // Lets the picker's closing finish before the code it filled is read.
        settle();
        EXPECT_EQ(value(d, kCodigo), u"0002"_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        // The name is checked only after leaving the code, which runs the lookup as for a typed
        // code.
        leave(d);
        EXPECT_EQ(value(d, kNome).trimmed(), u"Bia"_s);
        EXPECT_FALSE(lines(d, kGrid).isEmpty());
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
}

TEST_F(PermissionScreen, ARowHeldElsewhereIsNotToggledAndTheUserIsTold)
{
    addUser("0001", "Ana", "ana");
    // Another holder keeps the first PER row locked, so the toggle cannot take it.
    lockFirstRowElsewhere("PER");
    Script script;
    script.onDialog(u"fManut_PER"_s, [&](kit::Dialog &d) {
        type(d, kCodigo, u"1"_s);
        leave(d);
        script.box(kit::BoxKind::Stop,
                   u"Esta permissão está em uso em outro computador e não foi alterada. Tente novamente."_s);
        click(d, kAlterar);
        // Refused, the row still reads S on screen, as it does in the file after close.
        EXPECT_EQ(lines(d, kGrid).first(), firstDescription() + u"|S"_s);
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(stored("0001", firstCode()), u"S"_s);
}

TEST(PermissionEntries, TheMenuReachesBothScreensByName)
{
    // Cleared before and after so the entries checked come only from registerPermissionEntries and
    // do not reach other tests.
    core::clearMenuEntries();
    utilities::registerPermissionEntries();
    EXPECT_TRUE(core::hasMenuEntry(u"MANUT_PER"_s));
    EXPECT_TRUE(core::hasMenuEntry(u"CONSULTA_LOG"_s));
    core::clearMenuEntries();
}
