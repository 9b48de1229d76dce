/*
 * Feeds menuFromReportNodes a small tree built from a local Node type carrying the members the
 * adapter reads (caption, permission, children, item key and dialog), and checks how it maps to
 * core::MenuNode. Sub-menus keep their permission as the menu code. Items get no code and become a
 * call to the entry named after their dialog, with the item key as first argument.
 */
#include "core/menu/report_menu_adapter.h"

#include <gtest/gtest.h>

#include <QList>

using namespace Qt::StringLiterals;

// A stand-in with the report layer's shape.
namespace fake_reports {
enum class ParamDialog { Destination, TelaDatas, TelaCpdc };
inline QString paramDialogName(ParamDialog d)
{
    // TelaCpdc breaks out of the switch to the final return, so every enumerator yields a name.
    switch (d) {
    case ParamDialog::Destination: return u"TI"_s;
    case ParamDialog::TelaDatas: return u"TELA_DATAS"_s;
    case ParamDialog::TelaCpdc: break;
    }
    return u"TELA_CPDC"_s;
}
// Aggregate whose member order matters: the brace lists below give caption, permission, children,
// item key and dialog in that order, and dialog defaults to Destination.
struct Node {
    QString caption;
    QString permission;
    QList<Node> children;
    QString itemKey;
    ParamDialog itemDialog = ParamDialog::Destination;
    // A node is an item only when it has a key; the sub-menus below pass an empty one.
    bool isItem() const { return !itemKey.isEmpty(); }
    QString key() const { return itemKey; }
    ParamDialog dialog() const { return itemDialog; }
};
} // namespace fake_reports

TEST(ReportMenuAdapter, SubMenusKeepTheirCodesItemsCallTheirDialogWithTheKey)
{
    using fake_reports::Node;
    using fake_reports::ParamDialog;
    // Two sub-menus coded 4.1 and 4.4. The first nests a keyless sub-menu holding one Destination
    // item, and the second holds a TelaCpdc item and a TelaDatas item.
    const QList<Node> nodes{
        Node{u"Itens no Estoque"_s,
             u"4.1"_s,
             {Node{u"Por Preço de Custo"_s, u""_s, {Node{u"Custo I"_s, u""_s, {}, u"Itens Estoque Custo I Desc"_s}}, {}}},
             {}},
        Node{u"Pedidos de Compra de Fornecedores"_s,
             u"4.4"_s,
             {Node{u"Impressão do Pedido de Compra"_s, u""_s, {}, u"Pedido de Compra de Fornecedor"_s, ParamDialog::TelaCpdc},
              Node{u"Cancelados por Data I"_s, u""_s, {}, u"Pedidos Cancelados Data I"_s, ParamDialog::TelaDatas}},
             {}},
    };
    const auto menu = core::menuFromReportNodes(nodes);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].code, u"4.1"_s);
    EXPECT_TRUE(menu[0].isSubMenu());
    const core::MenuNode &custo = menu[0].children[0].children[0];
    EXPECT_TRUE(custo.code.isEmpty());
    EXPECT_EQ(custo.call.entry, u"TI"_s);
    EXPECT_EQ(custo.call.arguments, QStringList({u"Itens Estoque Custo I Desc"_s}));
    EXPECT_TRUE(custo.opens.isEmpty());
    EXPECT_EQ(menu[1].children[0].call.entry, u"TELA_CPDC"_s);
    // Only the TelaCpdc item gets the extra Rel argument; the TelaDatas item next carries its key
    // alone.
    EXPECT_EQ(menu[1].children[0].call.arguments, QStringList({u"Pedido de Compra de Fornecedor"_s, u"Rel"_s}));
    EXPECT_EQ(menu[1].children[1].call.arguments, QStringList({u"Pedidos Cancelados Data I"_s}));
}
