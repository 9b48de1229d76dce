// The user picker over USU as its caller opened it, the user templates' ids, and the menu item
// "Manutenção de Usuários" reaching the register screen with USU and PER open.
#include "user_fixture.h"

#include "registers/register_entries.h"
#include "registers/users/user_ids.h"
#include "registers/users/user_picker.h"

#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace registers::user_ids;
using namespace usertest;

namespace {

// Empty subclass that only gives the picker tests their own suite name. They inherit the fixture's
// fresh tables and its lowered password iteration count.
class UserPicker : public UserTables {};

// Depth-first search in tree order: a node's own code is compared before its children are
// searched, and the first match wins. It returns nullptr when no node at any depth matches. The
// pointer points into the vector passed in, so it is usable only while that vector lives.
const core::MenuNode *findItem(const std::vector<core::MenuNode> &tree, const QString &code)
{
    for (const core::MenuNode &node : tree) {
        if (node.code == code)
            return &node;
        if (const core::MenuNode *found = findItem(node.children, code))
            return found;
    }
    return nullptr;
}

} // namespace

TEST_F(UserPicker, SelecionarWritesTheChosenCodeAndFecharLeavesTheFieldAsItWas)
{
    // Two users are added so that the search has to choose between them. In name order Ana, code
    // 0002, comes first, so an expected result of 0001 can only come from the login search for
    // "zeca".
    addUser(u"0001"_s, u"Carla"_s, u"zeca"_s);
    addUser(u"0002"_s, u"Ana"_s, u"bia"_s);
    core::OPEN_FILES({"USU"});
    kit::Dialog host(QStringLiteral("fDados_USU"));
    kit::Edit &field = host.edit(kCodigo);
    // Four blanks is the empty code, so the later 0001 can only have been written by the picker.
    field.setValue(QStringLiteral("    "));

    Script script;
    // The handler is registered before BUSCA_USU opens the dialog; the expectations inside run
    // while the picker is open.
    script.onDialog(u"fBusca_USU"_s, [](kit::Dialog &picker) {
        EXPECT_EQ(picker.windowTitle(), u"Busca de Usuários"_s);
        // The picker opens on option 2, the second radio, which the screen test below shows is the
        // name option.
        EXPECT_EQ(picker.radio({kPickerOptions[0], kPickerOptions[1], kPickerOptions[2]}).value(), 2);
        EXPECT_EQ(picker.button(kSelecionar).widget()->text(), u"&Selecionar"_s);
        click(picker, kPickerOptions[2]);
        // The label caption follows the chosen option, so switching to the third option must turn
        // it into the login caption.
        EXPECT_EQ(value(picker, kPickerLabel), u"Login:"_s);
        type(picker, kPickerText, u"zeca"_s);
        click(picker, kPickerSearch);
        click(picker, kSelecionar);
    });
    registers::BUSCA_USU(QStringLiteral("Manut_PER"), field);
    EXPECT_EQ(field.value(), u"0001"_s);

    Script closing;
    // This second run closes without selecting, so the field must keep the 0001 written by the
    // first run.
    closing.onDialog(u"fBusca_USU"_s, [](kit::Dialog &picker) { click(picker, kFecharPicker); });
    registers::BUSCA_USU(QStringLiteral("DatasUSU"), field);
    EXPECT_EQ(field.value(), u"0001"_s);
    // USU was opened by the test, not by the picker, and it must still be open after both runs.
    EXPECT_TRUE(core::engine().isOpen("USU")) << "the picker closes no table";
}

// Uses plain TEST rather than the fixture, because loading templates needs no tables.
TEST(UserTemplates, EveryIdTheScreensBindIsThereWithItsKind)
{
    kit::Dialog screen(QStringLiteral("fManut_USU"));
    EXPECT_NO_THROW(screen.radio({kScreenOptions[0], kScreenOptions[1], kScreenOptions[2]}));
    EXPECT_NO_THROW(screen.label(kScreenLabel));
    EXPECT_NO_THROW(screen.edit(kScreenText));
    EXPECT_NO_THROW(screen.control(kScreenGrid));
    for (int id : {kScreenSearch, kNovo, kAlterar, kExcluir, kFecharScreen})
        EXPECT_NO_THROW(screen.button(id)) << id;

    kit::Dialog edit(QStringLiteral("fDados_USU"));
    EXPECT_NO_THROW(edit.label(kTitle));
    for (int id : {kCodigo, kNome, kLogin, kSenha, kRepeteSenha})
        EXPECT_NO_THROW(edit.edit(id)) << id;
    EXPECT_NO_THROW(edit.combo(kAtivo));
    EXPECT_NO_THROW(edit.button(kConfirm));
    EXPECT_NO_THROW(edit.button(kFechar));

    kit::Dialog picker(QStringLiteral("fBusca_USU"));
    EXPECT_NO_THROW(picker.radio({kPickerOptions[0], kPickerOptions[1], kPickerOptions[2]}));
    EXPECT_NO_THROW(picker.label(kPickerLabel));
    EXPECT_NO_THROW(picker.edit(kPickerText));
    EXPECT_NO_THROW(picker.control(kPickerGrid));
    for (int id : {kPickerSearch, kSelecionar, kFecharPicker})
        EXPECT_NO_THROW(picker.button(id)) << id;
}

TEST_F(UserPicker, TheMenuItemOpensTheRegisterScreen)
{
    // Menu entries are registered globally, so they are cleared before and after the test. This
    // keeps other tests' entries out of this tree and keeps these entries out of later tests.
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    const std::vector<core::MenuNode> tree = core::mainMenuTree();
    const core::MenuNode *item = findItem(tree, QStringLiteral("5.6.1"));
    ASSERT_NE(item, nullptr);
    // The item found under code 5.6.1 must call MANUT_USU, otherwise running it would test another
    // screen.
    ASSERT_EQ(item->call.entry, u"MANUT_USU"_s);
    QString title;
    Script script;
    script.onDialog(u"fManut_USU"_s, [&](kit::Dialog &screen) {
        title = screen.windowTitle();
        // runScreen is not used here, so these checks show that the menu item itself opens USU and
        // PER before it calls the screen.
        EXPECT_TRUE(core::engine().isOpen("USU"));
        EXPECT_TRUE(core::engine().isOpen("PER"));
        click(screen, kFecharScreen);
    });
    core::runMenuItem(*item);
    EXPECT_EQ(title, u"Manutenção de Usuários"_s);
    // No current table remains after the item returns, so the screen closed what the menu opened.
    EXPECT_EQ(core::engine().current(), nullptr);
    core::clearMenuEntries();
}
