#include "core/menu/report_menu_adapter.h"

#include <gtest/gtest.h>

#include <QList>

// A stand-in with the report layer's shape.
namespace fake_reports {
enum class ParamDialog { Destination, TelaDatas, TelaCpdc };
inline QString paramDialogName(ParamDialog d)
{
    switch (d) {
    case ParamDialog::Destination: return "TI";
    case ParamDialog::TelaDatas: return "TELA_DATAS";
    case ParamDialog::TelaCpdc: break;
    }
    return "TELA_CPDC";
}
struct Node {
    QString caption;
    QString permission;
    QList<Node> children;
    QString itemKey;
    ParamDialog itemDialog = ParamDialog::Destination;
    bool isItem() const { return !itemKey.isEmpty(); }
    QString key() const { return itemKey; }
    ParamDialog dialog() const { return itemDialog; }
};
} // namespace fake_reports

TEST(ReportMenuAdapter, SubMenusKeepTheirCodesItemsCallTheirDialogWithTheKey)
{
    using fake_reports::Node;
    using fake_reports::ParamDialog;
    const QList<Node> nodes{
        Node{"Itens no Estoque",
             "4.1",
             {Node{"Por Preço de Custo", "", {Node{"Custo I", "", {}, "Itens Estoque Custo I Desc"}}, {}}},
             {}},
        Node{"Pedidos de Compra de Fornecedores",
             "4.4",
             {Node{"Impressão do Pedido de Compra", "", {}, "Pedido de Compra de Fornecedor", ParamDialog::TelaCpdc},
              Node{"Cancelados por Data I", "", {}, "Pedidos Cancelados Data I", ParamDialog::TelaDatas}},
             {}},
    };
    const auto menu = core::menuFromReportNodes(nodes);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].code, "4.1");
    EXPECT_TRUE(menu[0].isSubMenu());
    const core::MenuNode &custo = menu[0].children[0].children[0];
    EXPECT_TRUE(custo.code.isEmpty());
    EXPECT_EQ(custo.call.entry, "TI");
    EXPECT_EQ(custo.call.arguments, QStringList({"Itens Estoque Custo I Desc"}));
    EXPECT_TRUE(custo.opens.isEmpty());
    EXPECT_EQ(menu[1].children[0].call.entry, "TELA_CPDC");
    EXPECT_EQ(menu[1].children[0].call.arguments, QStringList({"Pedido de Compra de Fornecedor", "Rel"}));
    EXPECT_EQ(menu[1].children[1].call.arguments, QStringList({"Pedidos Cancelados Data I"}));
}
