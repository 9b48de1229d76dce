#include "registers/suppliers/supplier_screen.h"

#include "registers/framework/operation.h"
#include "registers/framework/register_grid.h"
#include "registers/suppliers/supplier_dialog.h"
#include "registers/suppliers/supplier_ids.h"
#include "registers/suppliers/supplier_search.h"

#include "core/access/permissions.h"
#include "core/records/browse_search.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

using namespace Qt::StringLiterals;

namespace registers {

using namespace supplier_ids;

namespace {

QList<kit::GridColumn> screenColumns(dbf::WorkArea &area)
{
    static const struct {
        const char *header;
        const char *field;
    } columns[] = {
        {"Código", "FOR_Codigo"},
        {"Razão Social/Nome", "FOR_Razao"},
        {"Nome Fantasia/Apelido", "FOR_Fanta"},
        {"CNPJ", "FOR_CNPJ"},
        {"Telefone 1", "FOR_FONE1"},
        {"Telefone 2", "FOR_FONE2"},
        {"Contato", "FOR_Contat"},
        {"Email", "FOR_Email"},
        {"Home Page", "FOR_HomeP"},
    };
    QList<kit::GridColumn> out;
    for (const auto &c : columns) {
        kit::GridColumn column;
        column.header = QString::fromUtf8(c.header);
        column.text = [&area, field = c.field] { return core::fieldStr(area, field); };
        out << column;
    }
    return out;
}

} // namespace

void AOPCAOFOR(int option, kit::Dialog &screen, kit::BrowseGrid &grid)
{
    if (option < 1 || option > 4)
        return;
    core::areaOf("FOR").setOrder(supplierSearchOption(option).tag);
    showSearchOption(screen, kScreenLabel, kScreenText, option);
    grid.redraw();
}

void MANUT_FOR()
{
    {
        dbf::WorkArea &area = core::areaOf("FOR");
        area.setOrder(2);
        area.goTop();

        kit::Dialog dialog(QStringLiteral("fManut_FOR"));
        dialog.setTitle(u"Manutenção de Fornecedores"_s);
        kit::BrowseGrid &grid = placeRegisterGrid(dialog, kScreenGrid, area, screenColumns(area), Qt::white);

        int option = 2;
        kit::RadioGroup &options =
            dialog.radio({kScreenOptions[0], kScreenOptions[1], kScreenOptions[2], kScreenOptions[3]});
        options.setValue(option);
        options.onChange([&](int chosen) {
            option = chosen;
            AOPCAOFOR(chosen, dialog, grid);
        });
        showSearchOption(dialog, kScreenLabel, kScreenText, option);
        normaliseSearchTextOnLeave(dialog, kScreenText, option);
        kit::Button &search = dialog.button(kScreenSearch);
        search.setCaption(QString());
        search.setBitmap(QStringLiteral("BMPBUSCAR"));
        search.onClick(
            [&] { core::BUSCA("FOR", supplierSearchOption(option).tag, dialog.edit(kScreenText).value(), grid); });

        struct Action {
            int id;
            const char *bitmap;
            const char *permission;
            Operation op;
        };
        for (const Action &a : {Action{kNovo, "BMPNOVO", "1.4.1", Operation::Incluir},
                                Action{kAlterar, "BMPALTERAR", "1.4.2", Operation::Alterar},
                                Action{kExcluir, "BMPEXCLUIR", "1.4.3", Operation::Excluir},
                                Action{kConsultar, "BMPBUSCAR", "1.4.4", Operation::Consultar}}) {
            kit::Button &b = dialog.button(a.id);
            b.setBitmap(QString::fromLatin1(a.bitmap));
            b.onClick([&grid, a] {
                if (core::PER_USU(QString::fromLatin1(a.permission), true))
                    DADOS_FOR(a.op, grid);
            });
        }
        dialog.button(kFecharScreen).setBitmap(QStringLiteral("BMPFECHAR"));
        dialog.setCloseButton(kFecharScreen);
        dialog.run();
    }
    core::engine().closeAll();
}

} // namespace registers
