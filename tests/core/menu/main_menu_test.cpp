/*
 * Tests the main menu and tool bar: permissionCodes and findPermissionCode, mainMenuTree with
 * report sub-menus taken from a provider, filterMenu and filterToolBar applying a permission test,
 * MENU_PRINCIPAL with login off, and the registry of menu entries. The MainMenu fixture installs
 * ten fake report sub-menus before each test and removes the provider after. Helpers walk the tree
 * depth first, list the captions of one level, find a node by caption at one level and build a
 * test that refuses a set of codes. Table-driven tests pin each item's code, tables, entry and
 * argument in menu order.
 */
#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/permission_codes.h"
#include "core/menu/tool_bar.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

using core::MenuNode;

namespace {

// Report sub-menus as the report layer hands them in: one item each is enough here.
std::vector<MenuNode> fakeReportMenus()
{
    // Ten sub-menus coded 4.1 to 4.10, each holding one item with no code or tables whose call
    // runs TI with a key argument; the tree adds its own barcode item after them.
    std::vector<MenuNode> out;
    const char *captions[] = {
        "Itens no Estoque", "Listas de Preços", "Movimentação de Estoque", "Pedidos de Compra de Fornecedores",
        "Fornecedores",     "Produtos",         "Grupos de Fornecedores",  "Grupos de Produtos",
        "Tipos de Saídas",  "Log de Usuários"};
    for (int i = 0; i < 10; ++i) {
        MenuNode item{QString::fromUtf8(captions[i]) + u" I"_s, {}, {}, {u"TI"_s, {QString(u"key %1"_s).arg(i + 1)}}, {}};
        out.push_back(MenuNode{QString::fromUtf8(captions[i]), QString(u"4.%1"_s).arg(i + 1), {}, {}, {item}});
    }
    return out;
}

class MainMenu : public ::testing::Test {
  protected:
    // Installed per test and removed in TearDown so the fake reports do not linger into other
    // tests.
    void SetUp() override { core::setReportMenuProvider(fakeReportMenus); }
    void TearDown() override { core::setReportMenuProvider({}); }
};

// Visits every node before its children, depth first.
void walk(const std::vector<MenuNode> &nodes, const std::function<void(const MenuNode &)> &f)
{
    for (const auto &n : nodes) {
        f(n);
        walk(n.children, f);
    }
}

// Captions of this level only, not of children.
QStringList captions(const std::vector<MenuNode> &nodes)
{
    QStringList out;
    for (const auto &n : nodes)
        out << n.caption;
    return out;
}

// Looks at one level only and returns a pointer into nodes, valid while that vector lives; null
// when no caption matches.
const MenuNode *find(const std::vector<MenuNode> &nodes, const QString &caption)
{
    for (const auto &n : nodes)
        if (n.caption == caption)
            return &n;
    return nullptr;
}

// Allows every code except those in refused; the set is copied into the lambda.
core::PermissionTest refusing(QSet<QString> refused)
{
    return [refused](const QString &code) { return !refused.contains(code); };
}

} // namespace

// Seventy distinct codes in order from 1 to 5.14, each fitting its table column; lookups match
// exactly, so a trailing space finds nothing.
TEST(PermissionCodes, SeventyUniqueCodesInTheirOrder)
{
    const auto codes = core::permissionCodes();
    ASSERT_EQ(codes.size(), 70u);
    QSet<QString> seen;
    for (const auto &c : codes) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_FALSE(seen.contains(code)) << c.code;
        seen.insert(code);
        EXPECT_LE(std::string(c.code).size(), 20u);             // PER_CodMod
        EXPECT_LE(QString::fromUtf8(c.description).size(), 70); // PER_Desc
    }
    EXPECT_STREQ(codes.front().code, "1");
    EXPECT_STREQ(codes.back().code, "5.14");
    EXPECT_EQ(QString::fromUtf8(core::findPermissionCode("4.11")->description),
              u"Relatórios->Impressão de Códigos de Barras(EAN13)"_s);
    EXPECT_EQ(core::findPermissionCode("4.1")->description, std::string("Relatórios->Itens no Estoque"));
    EXPECT_EQ(core::findPermissionCode("4.1 "), nullptr);
}

// Every coded menu node must name a known code, used once; the second loop checks that all other
// codes appear in the menu and action codes do not.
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
        const QString code = QString::fromUtf8(c.code);
        // An action code is under 1 with two dots, or starts with 3.: for example 1.5.3 and 3.7
        // are actions, while 1.4 must be in the menu.
        const bool action = (code.startsWith(u"1."_s) && code.count(u'.') == 2) || code.startsWith(u"3."_s);
        EXPECT_EQ(inMenu.contains(code), !action) << c.code;
    }
}

TEST_F(MainMenu, EverythingIsPresentWhenAllIsAllowed)
{
    // With every code allowed, filterMenu keeps the whole tree.
    const auto menu = core::filterMenu(core::mainMenuTree(), [](const QString &) { return true; });
    EXPECT_EQ(captions(menu), QStringList({u"Cadastros"_s, u"Movimentação de Estoque"_s, u"Pedido de Compra"_s,
                                           u"Relatórios"_s, u"Utilitários"_s, u"Saída"_s}));
    EXPECT_EQ(captions(find(menu, u"Cadastros"_s)->children),
              QStringList({u"Grupo de Produtos"_s, u"Produtos"_s, u"Grupo de Fornecedores"_s, u"Fornecedores"_s,
                           u"Tipos de Saídas"_s}));
    const auto &reports = find(menu, u"Relatórios"_s)->children;
    // Ten report sub-menus from the provider plus the barcode item.
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports.front().caption, u"Itens no Estoque"_s);
    EXPECT_EQ(reports.back().caption, u"Impressão de Códigos de Barras(EAN13)"_s);
    EXPECT_EQ(reports.back().call.entry, u"TELA_IMPCODBAR"_s);
    EXPECT_TRUE(reports.back().opens.isEmpty());
    int items = 0;
    walk(menu, [&](const MenuNode &n) {
        if (!n.isSubMenu())
            ++items;
    });
    // Leaves counted: 5 registers, 5 stock movements, 1 purchase order, 10 report items, the
    // barcode item, 5 + 6 + 8 utilities (the six under Usuários between 5.5 and 5.7) and Saída, 42
    // in all.
    EXPECT_EQ(items, 5 + 5 + 1 + 10 + 1 + 5 + 6 + 8 + 1);
}

TEST_F(MainMenu, ItemsCarryTheirTablesAndEntries)
{
    const auto tree = core::mainMenuTree();
    const MenuNode *fornecedores = find(find(tree, u"Cadastros"_s)->children, u"Fornecedores"_s);
    EXPECT_EQ(fornecedores->opens, QStringList({u"FOR"_s, u"GRF"_s, u"MMC"_s, u"PDC"_s}));
    EXPECT_EQ(fornecedores->call.entry, u"MANUT_FOR"_s);
    const MenuNode *estorno =
        find(find(tree, u"Movimentação de Estoque"_s)->children, u"Estorno de Saída no Estoque"_s);
    EXPECT_EQ(estorno->call.entry, u"SAIDA_ESTQ"_s);
    EXPECT_EQ(estorno->call.arguments, QStringList({u"Estorno"_s}));
    const MenuNode *empresa = find(find(tree, u"Utilitários"_s)->children, u"Dados da Empresa"_s);
    EXPECT_EQ(empresa->opens, QStringList({u"EMP"_s}));
    EXPECT_EQ(empresa->call.entry, u"DADOS_EMP"_s);
    const MenuNode *pedido = find(find(tree, u"Pedido de Compra"_s)->children, u"Pedido de Compra"_s);
    // The purchase-order item has no code of its own; only its menu's code can hide it, as
    // RefusedCodesRemoveTheirBranchOnly shows with 3 and 3.1.
    EXPECT_TRUE(pedido->code.isEmpty());
    EXPECT_EQ(pedido->call.entry, u"MANUT_PDC"_s);
}

TEST_F(MainMenu, EveryItemOutsideTheReportsWithItsCodeTablesAndEntry)
{
    struct Row {
        const char *path, *code, *opens, *entry, *argument;
    };
    // Opens are space-separated table names, an empty string meaning none, and nullptr means the
    // call has no argument.
    const Row rows[] = {
        {"Cadastros>Grupo de Produtos", "1.1", "GRP PRO", "MANUT_GRP", nullptr},
        {"Cadastros>Produtos", "1.2", "PRO GRP FOR MMC IPC", "MANUT_PRO", nullptr},
        {"Cadastros>Grupo de Fornecedores", "1.3", "GRF FOR", "MANUT_GRF", nullptr},
        {"Cadastros>Fornecedores", "1.4", "FOR GRF MMC PDC", "MANUT_FOR", nullptr},
        {"Cadastros>Tipos de Saídas", "1.5", "TIS MMC", "MANUT_TIS", nullptr},
        {"Movimentação de Estoque>Entrada no Estoque", "2.1", "FOR PRO MMC", "ENTRADA_ESTQ", "Entrada"},
        {"Movimentação de Estoque>Saída no Estoque", "2.2", "PRO MMC TIS", "SAIDA_ESTQ", "Saida"},
        {"Movimentação de Estoque>Estorno de Entrada no Estoque", "2.3", "FOR PRO MMC", "ENTRADA_ESTQ", "Estorno"},
        {"Movimentação de Estoque>Estorno de Saída no Estoque", "2.4", "PRO MMC TIS", "SAIDA_ESTQ", "Estorno"},
        {"Movimentação de Estoque>Manutenção de Movimentação de Estoque", "2.5", "PRO MMC", "MANUT_MOVESTQ", nullptr},
        {"Pedido de Compra>Pedido de Compra", "", "PDC TPD IPC PRO MMC FOR", "MANUT_PDC", nullptr},
        {"Relatórios>Impressão de Códigos de Barras(EAN13)", "4.11", "", "TELA_IMPCODBAR", nullptr},
        {"Utilitários>Backup", "5.1", "", "BACKUP", nullptr},
        {"Utilitários>Reindexar", "5.2", "", "REEINDEXAR", nullptr},
        {"Utilitários>Restaura Backup", "5.3", "", "RESTAURA", nullptr},
        {"Utilitários>Dados da Empresa", "5.4", "EMP", "DADOS_EMP", nullptr},
        {"Utilitários>Configurações da Tela Principal", "5.5", "", "CONFIG_PRINCIPAL", nullptr},
        {"Utilitários>Usuários>Manutenção de Usuários", "5.6.1", "USU PER", "MANUT_USU", nullptr},
        {"Utilitários>Usuários>Configuração de Login", "5.6.2", "USU C00", "CONFIG_LOGIN", nullptr},
        {"Utilitários>Usuários>Configuração de Log", "5.6.3", "USU C00", "CONFIG_LOG", nullptr},
        {"Utilitários>Usuários>Configuração de Permissão de Usuários", "5.6.4", "USU C00", "CONFIG_PER", nullptr},
        {"Utilitários>Usuários>Dá/Retira Permissões de Usuários", "5.6.5", "PER USU", "MANUT_PER", nullptr},
        {"Utilitários>Usuários>Consulta LOG de Usuários", "5.6.6", "USU LOG", "CONSULTA_LOG", nullptr},
        {"Utilitários>Configurações de Impressora/Relatórios", "5.7", "", "TIPOI", nullptr},
        {"Utilitários>Caminho da Base de Dados", "5.8", "", "CAMINHO_DADOS", nullptr},
        {"Utilitários>Configurações de Casas Decimais", "5.9", "", "CONFIG_CASAS", nullptr},
        {"Utilitários>Configurações de Movimentação de Estoque", "5.10", "", "CONFIG_MMC", nullptr},
        {"Utilitários>Configurações de Pedido de Compra de Fornecedores", "5.11", "", "CONFIG_PDC", nullptr},
        {"Utilitários>Configurações de Busca de Produtos/Consulta F12", "5.12", "", "CONFIG_F12", nullptr},
        {"Utilitários>Atualização do Sistema", "5.13", "", "NOVAS_VERSOES", "Utilitarios"},
        {"Utilitários>Configurações de Inicialização", "5.14", "", "CONFIG_INI", nullptr},
        {"Saída", "", "", core::kSaidaEntry, nullptr},
    };
    // Every item in menu order, reports aside (their captions come from the report layer).
    QStringList paths;
    std::vector<const MenuNode *> items;
    std::function<void(const std::vector<MenuNode> &, const QString &)> collect =
        [&](const std::vector<MenuNode> &nodes, const QString &prefix) {
            for (const auto &n : nodes) {
                const QString path = prefix.isEmpty() ? n.caption : prefix + u">"_s + n.caption;
                // From the reports only the last child, the barcode item, is taken, since the
                // other captions come from the provider.
                if (path == u"Relatórios"_s) {
                    items.push_back(&n.children.back());
                    paths << path + u">"_s + n.children.back().caption;
                } else if (n.isSubMenu()) {
                    collect(n.children, path);
                } else {
                    items.push_back(&n);
                    paths << path;
                }
            }
        };
    // The tree outlives items, which point into it.
    const auto tree = core::mainMenuTree();
    collect(tree, QString());
    QStringList expected;
    for (const auto &r : rows)
        expected << QString::fromUtf8(r.path);
    // Equal paths prove the same order and count, so items[i] pairs with rows[i] below.
    ASSERT_EQ(paths, expected);
    for (size_t i = 0; i < items.size(); ++i) {
        const Row &r = rows[i];
        const MenuNode &n = *items[i];
        EXPECT_EQ(n.code, QString::fromUtf8(r.code)) << r.path;
        // SkipEmptyParts turns an empty opens string into an empty list.
        EXPECT_EQ(n.opens, QString::fromUtf8(r.opens).split(u' ', Qt::SkipEmptyParts)) << r.path;
        EXPECT_EQ(n.call.entry, QString::fromUtf8(r.entry)) << r.path;
        EXPECT_EQ(n.call.arguments, r.argument ? QStringList{QString::fromUtf8(r.argument)} : QStringList()) << r.path;
    }
}

TEST_F(MainMenu, EachDescriptionJoinsTheCaptionsOfItsPath)
{
    // Two descriptions differ from their menu captions, as the user register has always written them.
    const QMap<QString, QString> ownWording{
        {u"5.6.5"_s, u"Utilitários->Usuários->Dá/Retira Permissão de Usuários"_s},
        {u"5.6.6"_s, u"Utilitários->Usuários->Consulta Log de Usuários"_s},
    };
    int checked = 0;
    std::function<void(const std::vector<MenuNode> &, const QString &)> check = [&](const std::vector<MenuNode> &nodes,
                                                                                    const QString &prefix) {
        for (const auto &n : nodes) {
            // Descriptions join captions with ->, unlike the > used for paths in the previous
            // test.
            const QString path = prefix.isEmpty() ? n.caption : prefix + u"->"_s + n.caption;
            if (!n.code.isEmpty()) {
                const auto *c = core::findPermissionCode(n.code.toStdString());
                ASSERT_NE(c, nullptr) << n.code.toStdString();
                // value falls back to the joined path for every code not in ownWording.
                EXPECT_EQ(QString::fromUtf8(c->description), ownWording.value(n.code, path)) << c->code;
                ++checked;
            }
            // Recurses under coded nodes too, so nested codes like 5.6.1 are reached.
            check(n.children, path);
        }
    };
    check(core::mainMenuTree(), QString());
    // 70 codes less the 17 register actions and the 7 purchase-order actions, 46 in all.
    EXPECT_EQ(checked, 70 - 17 - 7); // every code but the register and purchase-order actions
}

TEST_F(MainMenu, RefusedCodesRemoveTheirBranchOnly)
{
    const auto tree = core::mainMenuTree();

    // "1.4" refused: no "Fornecedores" under "Cadastros"; the report sub-menu of the same name stays.
    auto menu = core::filterMenu(tree, refusing({u"1.4"_s}));
    EXPECT_EQ(find(find(menu, u"Cadastros"_s)->children, u"Fornecedores"_s), nullptr);
    // Cadastros goes from five items to four.
    EXPECT_EQ(find(menu, u"Cadastros"_s)->children.size(), 4u);
    EXPECT_NE(find(find(menu, u"Relatórios"_s)->children, u"Fornecedores"_s), nullptr);

    // "4" refused: no "Relatórios" even with every sub-menu allowed.
    menu = core::filterMenu(tree, refusing({u"4"_s}));
    EXPECT_EQ(find(menu, u"Relatórios"_s), nullptr);

    // "4.3" refused: "Relatórios" without its "Movimentação de Estoque".
    menu = core::filterMenu(tree, refusing({u"4.3"_s}));
    const auto &reports = find(menu, u"Relatórios"_s)->children;
    EXPECT_EQ(find(reports, u"Movimentação de Estoque"_s), nullptr);
    // Eleven reports less one.
    EXPECT_EQ(reports.size(), 10u);

    // "3.1" is an action code: the purchase-order menu keeps its one item.
    menu = core::filterMenu(tree, refusing({u"3.1"_s}));
    EXPECT_EQ(find(menu, u"Pedido de Compra"_s)->children.size(), 1u);
    menu = core::filterMenu(tree, refusing({u"3"_s}));
    EXPECT_EQ(find(menu, u"Pedido de Compra"_s), nullptr);

    // "5.6" refused takes its six items with it.
    menu = core::filterMenu(tree, refusing({u"5.6"_s}));
    EXPECT_EQ(find(find(menu, u"Utilitários"_s)->children, u"Usuários"_s), nullptr);

    // Everything refused: only "Saída" is left.
    menu = core::filterMenu(tree, [](const QString &) { return false; });
    // Saída has no code, so it alone survives every refusal.
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].caption, u"Saída"_s);
    EXPECT_EQ(menu[0].call.entry, QString::fromUtf8(core::kSaidaEntry));
}

// Only the buttons with codes depend on permissions; Suporte, Sugestões and Fechar have none and
// always stay.
TEST(ToolBar, PermissionsDecideTheFirstFourButtonsOnly)
{
    const auto all = core::toolBarButtons();
    QStringList names;
    for (const auto &b : all)
        names << b.caption;
    EXPECT_EQ(names,
              QStringList({u"Fornecedores"_s, u"Produtos"_s, u"Entrada"_s, u"Saída"_s, u"Suporte"_s, u"Sugestões"_s, u"Fechar"_s}));

    // "1.4" refused: the bar starts with "Produtos" and its own image.
    auto bar = core::filterToolBar(all, refusing({u"1.4"_s}));
    // Seven buttons less Fornecedores; Produtos then leads with its own image and tables.
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(bar[0].caption, u"Produtos"_s);
    EXPECT_EQ(bar[0].image, u"bmpproduto"_s);
    EXPECT_EQ(bar[0].opens, QStringList({u"PRO"_s, u"GRP"_s, u"FOR"_s, u"MMC"_s, u"IPC"_s}));

    bar = core::filterToolBar(all, [](const QString &) { return false; });
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].call.entry, QString::fromUtf8(core::kSuporteEntry));
    EXPECT_EQ(bar[2].call.entry, QString::fromUtf8(core::kFecharEntry));
    EXPECT_EQ(bar[2].toolTip, u"Fechar o Programa"_s);
}

TEST(ToolBar, EveryButtonWithItsToolTipImageCodeTablesAndEntry)
{
    struct Row {
        const char *caption, *toolTip, *image, *code, *opens, *entry, *argument;
    };
    const Row rows[] = {
        {"Fornecedores", "Inclui, altera, exclui, consulta fornecedores", "bmpfornecedor", "1.4", "FOR GRF MMC PDC",
         "MANUT_FOR", nullptr},
        {"Produtos", "Inclui, altera, exclui, consulta produtos", "bmpproduto", "1.2", "PRO GRP FOR MMC IPC",
         "MANUT_PRO", nullptr},
        {"Entrada", "Entrada no estoque", "bmpentrada", "2.1", "FOR PRO MMC", "ENTRADA_ESTQ", "Entrada"},
        {"Saída", "Saída no estoque", "bmpsaida", "2.2", "PRO MMC TIS", "SAIDA_ESTQ", "Saida"},
        {"Suporte", "Enviar um email para o suporte", "bmpsuporte", "", "", core::kSuporteEntry, nullptr},
        {"Sugestões", "Ajude a fazer um sistema melhor.", "bmpsugestao", "", "", core::kSugestaoEntry, nullptr},
        {"Fechar", "Fechar o Programa", "bmpquit", "", "", core::kFecharEntry, nullptr},
    };
    const auto buttons = core::toolBarButtons();
    // Checked first so rows[i] can be indexed for every button.
    ASSERT_EQ(buttons.size(), std::size(rows));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Row &r = rows[i];
        const core::ToolBarButton &b = buttons[i];
        EXPECT_EQ(b.caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(b.toolTip, QString::fromUtf8(r.toolTip)) << r.caption;
        EXPECT_EQ(b.image, QString::fromUtf8(r.image)) << r.caption;
        EXPECT_EQ(b.code, QString::fromUtf8(r.code)) << r.caption;
        EXPECT_EQ(b.opens, QString::fromUtf8(r.opens).split(u' ', Qt::SkipEmptyParts)) << r.caption;
        EXPECT_EQ(b.call.entry, QString::fromUtf8(r.entry)) << r.caption;
        EXPECT_EQ(b.call.arguments, r.argument ? QStringList{QString::fromUtf8(r.argument)} : QStringList())
            << r.caption;
    }
}

// With AMB_LOGINSN set to N the menu has as many nodes as the fully allowed one even though
// AMB_PERSN is S, all seven buttons show, and no table is opened; settings are reset before and
// after so other tests see defaults.
TEST_F(MainMenu, WithLoginOffEverythingIsThereAndNoTableIsTouched)
{
    core::resetSettings();
    core::amb().AMB_LOGINSN = u"N"_s;
    core::amb().AMB_PERSN = u"S"_s;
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
    // Cleared first so handlers registered elsewhere do not count here.
    core::clearMenuEntries();
    QStringList calls;
    core::registerMenuEntry(u"SAIDA_ESTQ"_s, [&](const QStringList &args) { calls << args; });
    const auto tree = core::filterMenu(core::mainMenuTree(), [](const QString &) { return true; });
    // Each unregistered entry is listed once, though ENTRADA_ESTQ is used by two items.
    const QStringList missing = core::missingMenuEntries(tree);
    EXPECT_TRUE(missing.contains(u"MANUT_GRP"_s));
    EXPECT_FALSE(missing.contains(u"SAIDA_ESTQ"_s));
    EXPECT_EQ(missing.count(u"ENTRADA_ESTQ"_s), 1);

    const MenuNode *mov = find(tree, u"Movimentação de Estoque"_s);
    // With no handler nothing runs, and the item's tables are not opened either, since no table is
    // current afterwards.
    core::runMenuItem(*find(mov->children, u"Entrada no Estoque"_s)); // nothing registered
    EXPECT_EQ(core::engine().current(), nullptr);                     // and nothing opened
    // runMenuCall with no tables passes the call's arguments to the registered handler.
    core::runMenuCall({}, find(mov->children, u"Estorno de Saída no Estoque"_s)->call);
    EXPECT_EQ(calls, QStringList({u"Estorno"_s}));
    // Cleared so the handler, which captures calls by reference, does not outlive this test.
    core::clearMenuEntries();
}
