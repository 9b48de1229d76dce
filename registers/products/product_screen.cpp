#include "registers/products/product_screen.h"

#include "registers/framework/operation.h"
#include "registers/framework/register_grid.h"
#include "core/startup/screen_fonts.h"
#include "registers/products/product_dialog.h"
#include "registers/products/product_ids.h"

#include "core/access/permissions.h"
#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/grid/grid_column.h"

namespace registers {

using namespace product_ids;
using namespace Qt::StringLiterals;

namespace {

QList<kit::GridColumn> productColumns(dbf::WorkArea &area)
{
    // widest: the code's widest text (free texts widen to the rows in sight)
    auto column = [](const char *header, std::function<QString()> text, QString widest = {}) {
        kit::GridColumn c;
        c.header = QString::fromUtf8(header);
        c.text = std::move(text);
        c.widest = std::move(widest);
        return c;
    };
    const core::Settings &amb = core::amb();
    const QString real = QStringLiteral("R$");
    auto field = [&area](const char *name) { return [&area, name] { return core::fieldStr(area, name); }; };
    auto number = [&area](const char *name) { return [&area, name] { return area.getNumber(name); }; };
    return {
        column("Código", field("PRO_Codigo"), QString(10, u'9')),
        column("Descrição", field("PRO_Desc")),
        kit::numberColumn(u"Preço de Venda"_s, number("PRO_PVenda"), amb.AMB_PICTUREPV11, real),
        kit::numberColumn(u"Quantidade"_s, number("PRO_Quant"), amb.AMB_PICTUREQ15),
        kit::numberColumn(u"Preço de Custo"_s, number("PRO_PCusto"), amb.AMB_PICTUREPC14, real),
        kit::numberColumn(u"M.Lucro"_s, number("PRO_Margem"), QStringLiteral("@E 999,999.99 %")),
        column("Referência", field("PRO_Refer")),
        column("Localização", field("PRO_Local")),
        column("Cód.Grupo", field("PRO_CodGRU")),
        column("Cód.Barras", field("PRO_CodBar")),
        column("Observações", [&area] { return core::fieldStr(area, "PRO_OBS").left(60); }),
    };
}

} // namespace

const std::vector<SearchOption> &productSearchOptions()
{
    static const std::vector<SearchOption> options{
        {1, QString::fromUtf8("Código:"), 10, [](const QString &typed) { return productCode(typed); }},
        {2, QString::fromUtf8("Descrição:"), 50, {}},
        {6, QString::fromUtf8("Cód.Barras:"), 14, {}},
        {4, QString::fromUtf8("Referência:"), 20, {}},
        {7, QString::fromUtf8("Observações:"), 50, {}},
    };
    return options;
}

void AOPCAOPRO(int option)
{
    if (option >= 1 && option <= 5)
        core::areaOf("PRO").setOrder(option);
}

void MANUT_PRO()
{
    {
        dbf::WorkArea &area = core::areaOf("PRO");
        area.setOrder(2);
        area.goTop();

        kit::Dialog dialog(QStringLiteral("fManut_PRO"));
        dialog.setFont(core::OFONTEPADRAO());
        dialog.setTitle(QString::fromUtf8("Manutenção de Produtos"));
        kit::BrowseGrid &grid = placeRegisterGrid(dialog, kGrid, area, productColumns(area), kEvenRowColor);

        kit::RadioGroup &order =
            dialog.radio({kOrderOptions[0], kOrderOptions[1], kOrderOptions[2], kOrderOptions[3], kOrderOptions[4]});
        order.setValue(2);
        order.onChange([&grid](int option) {
            AOPCAOPRO(option);
            grid.redraw();
        });
        SearchArea search(
            dialog,
            {{kSearchOptions[0], kSearchOptions[1], kSearchOptions[2], kSearchOptions[3], kSearchOptions[4]},
             kSearchLabel,
             kSearchText,
             kSearchButton},
            productSearchOptions(), "PRO", grid, SearchOrder::KeepsDisplay, 2);

        struct Action {
            int id;
            const char *bitmap;
            const char *permission;
            Operation op;
        };
        for (const Action &a : {Action{kNovo, "BMPNOVO", "1.2.1", Operation::Incluir},
                                Action{kAlterar, "BMPALTERAR", "1.2.2", Operation::Alterar},
                                Action{kConsultar, "BMPBUSCAR", "1.2.3", Operation::Consultar},
                                Action{kExcluir, "BMPEXCLUIR", "1.2.4", Operation::Excluir}}) {
            kit::Button &b = dialog.button(a.id);
            b.setBitmap(QString::fromLatin1(a.bitmap));
            b.onClick([&grid, a] {
                if (core::PER_USU(QString::fromLatin1(a.permission), true))
                    DADOS_PRO(a.op, grid);
            });
        }
        dialog.button(kFecharScreen).setBitmap(QStringLiteral("BMPFECHAR"));
        dialog.setCloseButton(kFecharScreen);
        dialog.run();
    }
    core::engine().closeAll();
}

} // namespace registers
