/*
 * Checks the report key table against the report menu and the dispatcher. The key set must have
 * 239 distinct entries that match the set of menu item keys exactly, and each non-fixed argument
 * must index into its dialog's parameters. Menu tests pin the sub-menu order, their permission
 * codes and some captions and dialog kinds, as well as the entries that installReportMenu hangs
 * under the main menu. Dispatcher tests show that keys are looked up by exact text and that
 * RELATORIOS calls the procedure registered under the key's name with the destination and the
 * arguments built from the key's row. Procedures registered here are cleared to nullptr again at
 * the end of their test.
 */
#include "reports/keys/dispatcher.h"
#include "reports/keys/report_keys.h"
#include "reports/menu/main_menu_entries.h"
#include "reports/menu/report_menu.h"

#include "core/menu/main_menu.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace reports;
using namespace Qt::Literals::StringLiterals;

namespace {

// Walks the tree depth first and appends each item (leaf) in menu order, recursing into sub-menus;
// the pointers refer into the given nodes, so the list is only usable while those nodes live.
void collectItems(const QList<ReportMenuNode> &nodes, QList<const ReportMenuNode *> &items)
{
    for (const ReportMenuNode &node : nodes) {
        if (node.isItem())
            items.append(&node);
        else
            collectItems(node.children, items);
    }
}

// Callers keep the menu list in a local const for as long as they use the returned pointers.
QList<const ReportMenuNode *> menuItems(const QList<ReportMenuNode> &menus)
{
    QList<const ReportMenuNode *> items;
    collectItems(menus, items);
    return items;
}

} // namespace

// The list and the set having the same size of 239 means no key is repeated, and 239 menu items
// whose key set equals the table's set means each key is on exactly one item.
TEST(ReportKeys, TwoHundredThirtyNineUniqueKeysAllReachableFromTheMenu)
{
    QSet<QString> keys;
    for (const ReportKeyRow &row : reportKeys())
        keys.insert(row.keyText());
    EXPECT_EQ(reportKeys().size(), 239u);
    EXPECT_EQ(keys.size(), 239);

    const QList<ReportMenuNode> menus = reportSubMenus();
    QSet<QString> menuKeys;
    for (const ReportMenuNode *item : menuItems(menus))
        menuKeys.insert(item->key());
    EXPECT_EQ(menuKeys, keys);
    EXPECT_EQ(menuItems(menus).size(), 239);

    // 132 keys run the stock-movement procedures, 107 the others.
    int movement = 0;
    // The bool from startsWith adds 0 or 1; procedure is a Latin-1 char pointer, so it is
    // converted first.
    for (const ReportKeyRow &row : reportKeys())
        movement += QString::fromLatin1(row.procedure).startsWith(u"RMOVESTQ");
    EXPECT_EQ(movement, 132);
}

// Fixed arguments carry their own value and are skipped; every other argument takes the dialog
// parameter at its index, so that index must be below the dialog's arity or the procedure would
// read past the parameters the dialog supplies.
TEST(ReportKeys, EveryKeysArgumentsFitItsDialog)
{
    for (const ReportKeyRow &row : reportKeys()) {
        const int arity = paramDialogArity(row.dialog);
        for (int i = 0; i < row.argCount; ++i) {
            if (row.args[i].kind != ReportArg::Fixed) {
                EXPECT_LT(row.args[i].index, arity) << row.keyText().toStdString();
            }
        }
    }
}

// Only the ten top-level sub-menus carry a permission code, numbered 4.1 to 4.10 in the order they
// must appear.
TEST(ReportMenu, SubMenusInOrderWithTheirPermissionCodes)
{
    const QList<ReportMenuNode> menus = reportSubMenus();
    const QList<std::pair<QString, QString>> expected = {
        {u"Itens no Estoque"_s, u"4.1"_s},
        {u"Listas de Preços"_s, u"4.2"_s},
        {u"Movimentação de Estoque"_s, u"4.3"_s},
        {u"Pedidos de Compra de Fornecedores"_s, u"4.4"_s},
        {u"Fornecedores"_s, u"4.5"_s},
        {u"Produtos"_s, u"4.6"_s},
        {u"Grupos de Fornecedores"_s, u"4.7"_s},
        {u"Grupos de Produtos"_s, u"4.8"_s},
        {u"Tipos de Saídas"_s, u"4.9"_s},
        {u"Log de Usuários"_s, u"4.10"_s},
    };
    ASSERT_EQ(menus.size(), expected.size());
    for (qsizetype i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i].caption, expected[i].first);
        EXPECT_EQ(menus[i].permission, expected[i].second);
    }
    // Sub-sub-menus and items carry no code of their own.
    ASSERT_EQ(menus[0].children.size(), 6);
    EXPECT_EQ(menus[0].children[3].caption, u"Itens Abaixo do Estoque Mínimo"_s);
    EXPECT_TRUE(menus[0].children[3].permission.isEmpty());
    // The third sub-menu's last child groups the movement lists by output type and holds 18
    // entries.
    ASSERT_EQ(menus[2].children.size(), 7);
    EXPECT_EQ(menus[2].children[6].caption, u"Por Tipos de Saídas"_s);
    EXPECT_EQ(menus[2].children[6].children.size(), 18);
    // A caption that ends with a blank keeps it.
    EXPECT_EQ(menus[0].children[3].children[2].caption, u"Abaixo do Estoque Mínimo(Ord.Código) I "_s);
}

// For each key, the dialog recorded in the key table and the dialog reported by its menu item must
// agree, and the item must show the given caption.
TEST(ReportMenu, EachKeysDialogKind)
{
    struct Case {
        const char16_t *key;
        ParamDialog dialog;
        const char16_t *caption;
    };
    const Case cases[] = {
        {u"Itens Estoque Custo I Desc", ParamDialog::Destination, u"Por Preço de Custo I(Ord.Descrição)"},
        {u"Itens Abaixo do Estoque Um GRP II", ParamDialog::TelaPegaGrp, u"Abaixo do Estoque Mínimo de Um Grupo II"},
        {u"Lista Precos um GRP IV Codigo", ParamDialog::TelaPegaGrp, u"Lista de Preço de um Grupo IV(Ord.Código)"},
        {u"Mov.Estq.Resumido Datas SR I", ParamDialog::TelaDatas, u"Resumido por Datas (Saídas/Est.Saídas) I"},
        {u"Mov.Estq.Produto RES I", ParamDialog::TelaDatasPro, u"De Um Produto (Resumido por Data) I"},
        {u"Mov.Estq.Saídas Est.Saídas Um Grupo II", ParamDialog::TelaDatasGrp,
         u"Somente Saídas/Estorno de Saídas de um Grupo II"},
        {u"Mov.Estq.Entradas Estorno Um Grupo Fornecedor I", ParamDialog::TelaDatasGrf,
         u"Somente Entradas/Estorno de Entrada de um Grupo I"},
        {u"Mov.Estq.Resumido Estornos Um Fornecedor I", ParamDialog::TelaDatasFor,
         u"Resumido Somente Estorno de Entradas de um Fornecedor I"},
        {u"Mov.Estq.Saidas Estornos Um TIS II", ParamDialog::TelaDatasTis,
         u"Somente Saídas/Estorno de Saídas de um Tipo de Saídas II"},
        {u"Pedido de Compra de Fornecedor", ParamDialog::TelaCpdc, u"Impressão do Pedido de Compra"},
        {u"Pedidos Fornecedor em Aberto PzoEntrega I", ParamDialog::TelaDatasFor,
         u"Em Aberto por Fornecedor e Pzo. da Entrega I"},
        {u"Fornecedores Lista Um GRF Fanta", ParamDialog::TelaPegaGrf,
         u"Lista de Fornecedores de um Grupo de Fornecedores (Ordenado por N.Fantasia)"},
        {u"TIS Cod", ParamDialog::Destination, u"Tipo de Saídas(Ordenado por Código)"},
        {u"Log Usuários Um USU Data", ParamDialog::TelaDatasUsu, u"Log de Usuários de um Usuário por Data"},
    };
    const QList<ReportMenuNode> menus = reportSubMenus();
    const QList<const ReportMenuNode *> items = menuItems(menus);
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        const ReportKeyRow *row = findReportKey(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        EXPECT_EQ(row->dialog, c.dialog) << key.toStdString();
        // Items are matched by key, since the menu tree gives no direct lookup from key to item.
        const auto it = std::find_if(items.begin(), items.end(), [&](auto *n) { return n->key() == key; });
        ASSERT_NE(it, items.end());
        EXPECT_EQ((*it)->caption, QString::fromUtf16(c.caption));
        EXPECT_EQ((*it)->dialog(), c.dialog);
    }
}

// Differences in case, a trailing blank, an accent or a missing suffix all make the lookup fail.
TEST(ReportDispatcher, KeysAreComparedExactly)
{
    for (const char16_t *near : {u"GRF cod", u"GRF Cod ", u"Mov.Estq.Saidas Grupos I", u"Itens Estoque Um GRP Venda I",
                                 u"Mov.Estq.Saídas TIS I", u"GRF", u""}) {
        EXPECT_EQ(findReportKey(QString::fromUtf16(near)), nullptr) << QString::fromUtf16(near).toStdString();
    }
    // The table itself spells "Saídas" with an accent in one key and without in another, so only
    // the exact spelling of each key is found.
    EXPECT_NE(findReportKey(u"Mov.Estq.Saídas Grupos I"_s), nullptr);
    EXPECT_NE(findReportKey(u"Mov.Estq.Saidas TIS I"_s), nullptr);
}

TEST(ReportDispatcher, CallsTheKeysProcedureWithItsArguments)
{
    struct Call {
        QString destination;
        QVariantList args;
    };
    QList<std::pair<QString, Call>> calls;
    // Returns a procedure that records the name and its call; name is captured by value because
    // the inner lambda outlives this call, while calls is captured by reference so every call
    // lands in the test's list.
    auto recorder = [&](const QString &name) {
        return [&calls, name](const QString &d, const QVariantList &a) { calls.append({name, {d, a}}); };
    };
    for (const char *name : {"REL_GRF", "RMOVESTQRES_DATAS", "RMOVESTQ_GRPESTORNOS", "RESTMINUMGRP", "RIESTQGRP3",
                             "RPDC_DATASFOR", "COMPROVANTE_PDC80", "RMOVESTQ_PRO3", "REL_FORUMGRF"})
        registerReportProcedure(QString::fromLatin1(name), recorder(QString::fromLatin1(name)));

    const QDate d1(2026, 1, 1), d2(2026, 1, 31);
    struct Case {
        const char16_t *key;
        QVariantList params;
        const char *procedure;
        QVariantList args;
    };
    // Each case gives the dialog parameters and the arguments the procedure must receive. For
    // example, "Mov.Estq.Resumido Datas I" with {d1, d2} becomes {d1, d2, "Desc"}; "Pedido de
    // Compra de Fornecedor" gets four parameters but passes only the first three; and
    // "Mov.Estq.Produto SR I" appends "S" and "R" after the product code.
    const Case cases[] = {
        {u"GRF Cod", {}, "REL_GRF", {u"Codigo"_s}},
        {u"Mov.Estq.Resumido Datas I", {d1, d2}, "RMOVESTQRES_DATAS", {d1, d2, u"Desc"_s}},
        {u"Mov.Estq.Resumido Datas Codigo I", {d1, d2}, "RMOVESTQRES_DATAS", {d1, d2, u"Cod"_s}},
        {u"Mov.Estq.Est.Saídas Grupos II", {d1, d2}, "RMOVESTQ_GRPESTORNOS", {d1, d2, u"IV"_s}},
        {u"Itens Abaixo do Estoque Um GRP I", {u"000007"_s}, "RESTMINUMGRP", {u"I"_s, u"000007"_s}},
        {u"Itens Estoque um GRP Venda V", {u"000007"_s}, "RIESTQGRP3", {u"000007"_s, u"V"_s}},
        {u"Pedidos Fornecedor Cancelados Data I",
         {d1, d2, u"000003"_s},
         "RPDC_DATASFOR",
         {d1, d2, u"C"_s, u"000003"_s}},
        {u"Pedido de Compra de Fornecedor",
         {u"000010"_s, u"Manut_PDC"_s, 2, u"fifth"_s},
         "COMPROVANTE_PDC80",
         {u"000010"_s, u"Manut_PDC"_s, 2}},
        {u"Mov.Estq.Produto SR I",
         {d1, d2, u"      0042"_s},
         "RMOVESTQ_PRO3",
         {d1, d2, u"      0042"_s, u"S"_s, u"R"_s}},
        {u"Fornecedores Lista Um GRF Razao", {u"000002"_s}, "REL_FORUMGRF", {u"Razao"_s, u"000002"_s}},
    };
    for (const Case &c : cases) {
        calls.clear();
        // A true result means one registered procedure ran; the destination "X" must reach it
        // unchanged.
        EXPECT_TRUE(RELATORIOS(u"X"_s, QString::fromUtf16(c.key), c.params));
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].first, QString::fromLatin1(c.procedure));
        EXPECT_EQ(calls[0].second.destination, u"X"_s);
        EXPECT_EQ(calls[0].second.args, c.args) << QString::fromUtf16(c.key).toStdString();
    }

    calls.clear();
    // A near miss of a known key returns false and calls nothing.
    EXPECT_FALSE(RELATORIOS(u"T"_s, u"GRF Cod "_s));
    // A known key whose procedure is not registered runs nothing either.
    registerReportProcedure(u"RLOGDATAS"_s, nullptr);
    EXPECT_FALSE(RELATORIOS(u"T"_s, u"Log Usuários Data"_s, {d1, d2}));
    EXPECT_TRUE(calls.isEmpty());
    // Every procedure registered above is set back to nullptr, so none of them remains registered
    // for later tests in the same process.
    for (const char *name : {"REL_GRF", "RMOVESTQRES_DATAS", "RMOVESTQ_GRPESTORNOS", "RESTMINUMGRP", "RIESTQGRP3",
                             "RPDC_DATASFOR", "COMPROVANTE_PDC80", "RMOVESTQ_PRO3", "REL_FORUMGRF"})
        registerReportProcedure(QString::fromLatin1(name), nullptr);
}

TEST(ReportMenu, HangsInTheMainMenuWithEachItemsEntry)
{
    // installReportMenu must run before mainMenuTree can contain the "Relatórios" node.
    installReportMenu();
    const std::vector<core::MenuNode> tree = core::mainMenuTree();
    const auto reportsMenu =
        std::find_if(tree.begin(), tree.end(), [](auto &n) { return n.caption == u"Relatórios"_s; });
    ASSERT_NE(reportsMenu, tree.end());
    ASSERT_EQ(reportsMenu->children.size(), 11u); // ten report sub-menus and the label item
    // The fourth child is the purchase-orders sub-menu (code 4.4); its first item opens TELA_CPDC
    // with the key and "Rel", and its second item opens TELA_DATAS.
    const core::MenuNode &orders = reportsMenu->children[3];
    EXPECT_EQ(orders.code, u"4.4"_s);
    ASSERT_EQ(orders.children.size(), 9u);
    EXPECT_EQ(orders.children[0].call.entry, u"TELA_CPDC"_s);
    EXPECT_EQ(orders.children[0].call.arguments, QStringList({u"Pedido de Compra de Fornecedor"_s, u"Rel"_s}));
    EXPECT_EQ(orders.children[1].call.entry, u"TELA_DATAS"_s);
    // An item of the products sub-menu calls entry "TI" with its key as the only argument and
    // carries no code of its own.
    const core::MenuNode &products = reportsMenu->children[5];
    EXPECT_EQ(products.children[4].caption, u"Produtos(Ordenado por Localização) II"_s);
    EXPECT_EQ(products.children[4].call.entry, u"TI"_s);
    EXPECT_EQ(products.children[4].call.arguments, QStringList({u"Produtos Local II"_s}));
    EXPECT_TRUE(products.children[4].code.isEmpty());
}
