/*
 * Checks that the main menu and tool bar built for the current user drop each entry whose
 * permission code is refused in the PER table. The fixture writes one permission row per known
 * code for user 0001 and closes the tables again, so each test starts from closed tables with that
 * user selected. A test may switch to a user with no rows. The menu and tool bar builders open PER
 * themselves and leave it closed.
 */
#include "../access/access_fixture.h"

#include "core/menu/main_menu.h"
#include "core/menu/permission_codes.h"
#include "core/menu/tool_bar.h"

using namespace Qt::StringLiterals;

using coretest::AccessTables;

namespace {

class MenuForUser : public AccessTables {
  protected:
    void SetUp() override
    {
        // The base fixture's setup runs first.
        AccessTables::SetUp();
        // The user register writes one row per code; everything allowed but the codes refused.
        core::OPEN_FILES({"PER"});
        for (const auto &c : core::permissionCodes()) {
            const QString code = QString::fromLatin1(c.code);
            // S allows a code and N refuses it; for user 0001 only the three codes in refused_ get
            // N.
            addPermission(u"0001"_s, code, refused_.contains(code) ? u"N"_s : u"S"_s);
        }
        // Closing here is what lets the first test show that building the menu leaves PER closed
        // again.
        core::engine().closeAll();
        core::amb().AMB_CODUSU = u"0001"_s;
        setSwitches("S", "S", "N");
    }
    // Initialised at construction, before SetUp reads it.
    QStringList refused_{u"1.4"_s, u"4.3"_s, u"5.6"_s};
};

// Returns the address of the first node with this caption in the given vector, or null; the
// pointer stays valid only while that vector lives.
const core::MenuNode *find(const std::vector<core::MenuNode> &nodes, const char *caption)
{
    for (const auto &n : nodes)
        if (n.caption == QString::fromUtf8(caption))
            return &n;
    return nullptr;
}

} // namespace

TEST_F(MenuForUser, RefusedCodesLeaveTheMenuAndTheToolBar)
{
    const auto menu = core::MENU_PRINCIPAL();
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu.back().caption, u"Saída"_s);
    const auto &cadastros = find(menu, "Cadastros")->children;
    // Four Cadastros entries remain, Fornecedores being gone.
    EXPECT_EQ(cadastros.size(), 4u);
    EXPECT_EQ(find(cadastros, "Fornecedores"), nullptr);
    EXPECT_EQ(find(find(menu, "Relatórios")->children, "Movimentação de Estoque"), nullptr);
    EXPECT_EQ(find(find(menu, "Utilitários")->children, "Usuários"), nullptr);
    EXPECT_NE(find(find(menu, "Utilitários")->children, "Dados da Empresa"), nullptr);

    const auto bar = core::toolBarForUser();
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(bar.front().caption, u"Produtos"_s);
    EXPECT_EQ(bar.front().image, u"bmpproduto"_s);
    // The builders open PER to read the rows and close it again.
    EXPECT_FALSE(core::engine().isOpen("PER"));
}

TEST_F(MenuForUser, AUserWithNoRowsKeepsOnlySaidaAndTheFreeButtons)
{
    core::amb().AMB_CODUSU = u"0002"_s;
    const auto menu = core::MENU_PRINCIPAL();
    // With no rows for user 0002 only the exit item remains in the menu.
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].caption, u"Saída"_s);
    const auto bar = core::toolBarForUser();
    // Three buttons are kept without any permission row, Suporte first among them.
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].caption, u"Suporte"_s);
}
