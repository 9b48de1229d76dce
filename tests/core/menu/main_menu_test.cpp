#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/permission_codes.h"
#include "core/menu/tool_bar.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

using core::MenuNode;

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Report sub-menus as the report layer hands them in: one item each is enough here.
std::vector<MenuNode> fakeReportMenus()
{
    std::vector<MenuNode> out;
    const char *captions[] = {"Itens no Estoque", "Listas de Preços", "Movimentação de Estoque",
                              "Pedidos de Compra de Fornecedores", "Fornecedores", "Produtos",
                              "Grupos de Fornecedores", "Grupos de Produtos", "Tipos de Saídas",
                              "Log de Usuários"};
    for (int i = 0; i < 10; ++i) {
        MenuNode item{u(captions[i]) + " I", {}, {}, {"TI", {QString("key %1").arg(i + 1)}}, {}};
        out.push_back(MenuNode{u(captions[i]), QString("4.%1").arg(i + 1), {}, {}, {item}});
    }
    return out;
}

class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override { core::setReportMenuProvider(fakeReportMenus); }
    void TearDown() override { core::setReportMenuProvider({}); }
};

void walk(const std::vector<MenuNode> &nodes, const std::function<void(const MenuNode &)> &f)
{
    for (const auto &n : nodes) {
        f(n);
        walk(n.children, f);
    }
}

QStringList captions(const std::vector<MenuNode> &nodes)
{
    QStringList out;
    for (const auto &n : nodes)
        out << n.caption;
    return out;
}

const MenuNode *find(const std::vector<MenuNode> &nodes, const QString &caption)
{
    for (const auto &n : nodes)
        if (n.caption == caption)
            return &n;
    return nullptr;
}

core::PermissionTest refusing(QSet<QString> refused)
{
    return [refused](const QString &code) { return !refused.contains(code); };
}

} // namespace

TEST(PermissionCodes, SeventyUniqueCodesInTheirOrder)
{
    const auto codes = core::permissionCodes();
    ASSERT_EQ(codes.size(), 70u);
    QSet<QString> seen;
    for (const auto &c : codes) {
        EXPECT_FALSE(seen.contains(c.code)) << c.code;
        seen.insert(c.code);
        EXPECT_LE(std::string(c.code).size(), 20u);   // PER_CodMod
        EXPECT_LE(u(c.description).size(), 70);        // PER_Desc
    }
    EXPECT_STREQ(codes.front().code, "1");
    EXPECT_STREQ(codes.back().code, "5.14");
    EXPECT_EQ(u(core::findPermissionCode("4.11")->description),
              u("Relatórios->Impressão de Códigos de Barras(EAN13)"));
    EXPECT_EQ(core::findPermissionCode("4.1")->description, std::string("Relatórios->Itens no Estoque"));
    EXPECT_EQ(core::findPermissionCode("4.1 "), nullptr);
}

TEST_F(MainMenu, EveryMenuCodeIsAKnownCodeAndEveryNonActionCodeIsInTheMenu)
{
    QSet<QString> inMenu;
    walk(core::mainMenuTree(), [&](const MenuNode &n) {
        if (n.code.isEmpty())
            return;
        EXPECT_NE(core::findPermissionCode(n.code.toStdString()), nullptr) << n.code.toStdString();
        EXPECT_FALSE(inMenu.contains(n.code)) << n.code.toStdString();
        inMenu.insert(n.code);
    });
    // Action codes ("1.1.1" .. "1.5.3", "3.1" .. "3.7") are tested inside the screens.
    for (const auto &c : core::permissionCodes()) {
        const QString code = c.code;
        const bool action = (code.startsWith("1.") && code.count('.') == 2) || code.startsWith("3.");
        EXPECT_EQ(inMenu.contains(code), !action) << c.code;
    }
}

TEST_F(MainMenu, EverythingIsPresentWhenAllIsAllowed)
{
    const auto menu = core::filterMenu(core::mainMenuTree(), [](const QString &) { return true; });
    EXPECT_EQ(captions(menu), QStringList({u("Cadastros"), u("Movimentação de Estoque"),
                                           u("Pedido de Compra"), u("Relatórios"), u("Utilitários"),
                                           u("Saída")}));
    EXPECT_EQ(captions(find(menu, "Cadastros")->children),
              QStringList({u("Grupo de Produtos"), u("Produtos"), u("Grupo de Fornecedores"),
                           u("Fornecedores"), u("Tipos de Saídas")}));
    const auto &reports = find(menu, u("Relatórios"))->children;
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports.front().caption, "Itens no Estoque");
    EXPECT_EQ(reports.back().caption, u("Impressão de Códigos de Barras(EAN13)"));
    EXPECT_EQ(reports.back().call.entry, "TELA_IMPCODBAR");
    EXPECT_TRUE(reports.back().opens.isEmpty());
    int items = 0;
    walk(menu, [&](const MenuNode &n) {
        if (!n.isSubMenu())
            ++items;
    });
    EXPECT_EQ(items, 5 + 5 + 1 + 10 + 1 + 5 + 6 + 8 + 1);
}

TEST_F(MainMenu, ItemsCarryTheirTablesAndEntries)
{
    const auto tree = core::mainMenuTree();
    const MenuNode *fornecedores = find(find(tree, "Cadastros")->children, "Fornecedores");
    EXPECT_EQ(fornecedores->opens, QStringList({"FOR", "GRF", "MMC", "PDC"}));
    EXPECT_EQ(fornecedores->call.entry, "MANUT_FOR");
    const MenuNode *estorno =
        find(find(tree, u("Movimentação de Estoque"))->children, u("Estorno de Saída no Estoque"));
    EXPECT_EQ(estorno->call.entry, "SAIDA_ESTQ");
    EXPECT_EQ(estorno->call.arguments, QStringList({"Estorno"}));
    const MenuNode *empresa = find(find(tree, u("Utilitários"))->children, "Dados da Empresa");
    EXPECT_EQ(empresa->opens, QStringList({"EMP"}));
    EXPECT_EQ(empresa->call.entry, "DADOS_EMP");
    const MenuNode *pedido = find(find(tree, "Pedido de Compra")->children, "Pedido de Compra");
    EXPECT_TRUE(pedido->code.isEmpty());
    EXPECT_EQ(pedido->call.entry, "MANUT_PDC");
}

TEST_F(MainMenu, RefusedCodesRemoveTheirBranchOnly)
{
    const auto tree = core::mainMenuTree();

    // "1.4" refused: no "Fornecedores" under "Cadastros"; the report sub-menu of the same name stays.
    auto menu = core::filterMenu(tree, refusing({"1.4"}));
    EXPECT_EQ(find(find(menu, "Cadastros")->children, "Fornecedores"), nullptr);
    EXPECT_EQ(find(menu, "Cadastros")->children.size(), 4u);
    EXPECT_NE(find(find(menu, u("Relatórios"))->children, "Fornecedores"), nullptr);

    // "4" refused: no "Relatórios" even with every sub-menu allowed.
    menu = core::filterMenu(tree, refusing({"4"}));
    EXPECT_EQ(find(menu, u("Relatórios")), nullptr);

    // "4.3" refused: "Relatórios" without its "Movimentação de Estoque".
    menu = core::filterMenu(tree, refusing({"4.3"}));
    const auto &reports = find(menu, u("Relatórios"))->children;
    EXPECT_EQ(find(reports, u("Movimentação de Estoque")), nullptr);
    EXPECT_EQ(reports.size(), 10u);

    // "3.1" is an action code: the purchase-order menu keeps its one item.
    menu = core::filterMenu(tree, refusing({"3.1"}));
    EXPECT_EQ(find(menu, "Pedido de Compra")->children.size(), 1u);
    menu = core::filterMenu(tree, refusing({"3"}));
    EXPECT_EQ(find(menu, "Pedido de Compra"), nullptr);

    // "5.6" refused takes its six items with it.
    menu = core::filterMenu(tree, refusing({"5.6"}));
    EXPECT_EQ(find(find(menu, u("Utilitários"))->children, u("Usuários")), nullptr);

    // Everything refused: only "Saída" is left.
    menu = core::filterMenu(tree, [](const QString &) { return false; });
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].caption, u("Saída"));
    EXPECT_EQ(menu[0].call.entry, core::kSaidaEntry);
}

TEST(ToolBar, PermissionsDecideTheFirstFourButtonsOnly)
{
    const auto all = core::toolBarButtons();
    QStringList names;
    for (const auto &b : all)
        names << b.caption;
    EXPECT_EQ(names, QStringList({"Fornecedores", "Produtos", "Entrada", u("Saída"), "Suporte",
                                  u("Sugestões"), "Fechar"}));

    // "1.4" refused: the bar starts with "Produtos" and its own image.
    auto bar = core::filterToolBar(all, refusing({"1.4"}));
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(bar[0].caption, "Produtos");
    EXPECT_EQ(bar[0].image, "bmpproduto");
    EXPECT_EQ(bar[0].opens, QStringList({"PRO", "GRP", "FOR", "MMC", "IPC"}));

    bar = core::filterToolBar(all, [](const QString &) { return false; });
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].call.entry, core::kSuporteEntry);
    EXPECT_EQ(bar[2].call.entry, core::kFecharEntry);
    EXPECT_EQ(bar[2].toolTip, "Fechar o Programa");
}

TEST_F(MainMenu, WithLoginOffEverythingIsThereAndNoTableIsTouched)
{
    core::resetSettings();
    core::amb().AMB_LOGINSN = "N";
    core::amb().AMB_PERSN = "S";
    const auto menu = core::MENU_PRINCIPAL();
    const auto full = core::filterMenu(core::mainMenuTree(), [](const QString &) { return true; });
    int a = 0, b = 0;
    walk(menu, [&](const MenuNode &) { ++a; });
    walk(full, [&](const MenuNode &) { ++b; });
    EXPECT_EQ(a, b);
    EXPECT_EQ(core::toolBarForUser().size(), 7u);
    EXPECT_EQ(core::engine().current(), nullptr);
    core::resetSettings();
}

TEST(MenuEntries, UnregisteredEntriesDoNothingAndAreListed)
{
    core::clearMenuEntries();
    QStringList calls;
    core::registerMenuEntry("SAIDA_ESTQ", [&](const QStringList &args) { calls << args; });
    const auto tree = core::filterMenu(core::mainMenuTree(), [](const QString &) { return true; });
    const QStringList missing = core::missingMenuEntries(tree);
    EXPECT_TRUE(missing.contains("MANUT_GRP"));
    EXPECT_FALSE(missing.contains("SAIDA_ESTQ"));
    EXPECT_EQ(missing.count("ENTRADA_ESTQ"), 1);

    const MenuNode *mov = find(tree, u("Movimentação de Estoque"));
    core::runMenuItem(*find(mov->children, u("Entrada no Estoque")));   // nothing registered
    EXPECT_EQ(core::engine().current(), nullptr);                       // and nothing opened
    core::runMenuCall({}, find(mov->children, u("Estorno de Saída no Estoque"))->call);
    EXPECT_EQ(calls, QStringList({"Estorno"}));
    core::clearMenuEntries();
}
