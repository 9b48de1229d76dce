#include "registers/framework/register_screen.h"

#include "registers/framework/record_edit.h"
#include "registers/framework/register_grid.h"
#include "registers/framework/search_area.h"

#include "core/access/permissions.h"
#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {
namespace {

QList<kit::GridColumn> columns(const SimpleRegister &r, dbf::WorkArea &area, const QString &descSuffix)
{
    kit::GridColumn code;
    code.header = u"Código"_s;
    code.text = [&r, &area] { return QLatin1Char(' ') + core::fieldStr(area, r.codeField) + QLatin1Char(' '); };
    kit::GridColumn desc;
    desc.header = u"Descrição"_s;
    desc.text = [&r, &area, descSuffix] { return core::fieldStr(area, r.descField) + descSuffix; };
    return {code, desc};
}

void startInDescriptionOrder(dbf::WorkArea &area)
{
    area.setOrder(2);
    area.goTop();
}

} // namespace

void runRegisterScreen(const SimpleRegister &r)
{
    {
        dbf::WorkArea &area = core::areaOf(r.alias);
        startInDescriptionOrder(area);

        kit::Dialog dialog(r.screenTemplate);
        dialog.setTitle(r.screenTitle);
        kit::BrowseGrid &grid =
            placeRegisterGrid(dialog, r.screen.grid, area, columns(r, area, r.screenDescSuffix), Qt::white);
        SearchArea search(
            dialog, {{r.screen.optCodigo, r.screen.optDescricao}, r.screen.label, r.screen.text, r.screen.searchButton},
            r.searchOptions, r.alias, grid, SearchOrder::FollowsOption, 2);

        struct Action {
            int id;
            const char *bitmap;
            const QString *permission;
            Operation op;
        };
        for (const Action &a : {Action{r.screen.novo, "BMPNOVO", &r.permNovo, Operation::Incluir},
                                Action{r.screen.alterar, "BMPALTERAR", &r.permAlterar, Operation::Alterar},
                                Action{r.screen.excluir, "BMPEXCLUIR", &r.permExcluir, Operation::Excluir}}) {
            kit::Button &b = dialog.button(a.id);
            b.setBitmap(QString::fromLatin1(a.bitmap));
            b.onClick([&r, &grid, a] {
                if (core::PER_USU(*a.permission, true))
                    editRecord(r, a.op, grid);
            });
        }
        dialog.button(r.screen.fechar).setBitmap(QStringLiteral("BMPFECHAR"));
        dialog.setCloseButton(r.screen.fechar);
        dialog.run();
    }
    core::engine().closeAll();
}

void runPicker(const SimpleRegister &r, kit::Edit &callerCode)
{
    dbf::WorkArea &area = core::areaOf(r.alias);
    startInDescriptionOrder(area);

    kit::Dialog dialog(r.pickerTemplate);
    dialog.setTitle(r.pickerTitle);
    kit::BrowseGrid &grid =
        placeRegisterGrid(dialog, r.picker.grid, area, columns(r, area, QStringLiteral("   ")), Qt::white);
    SearchArea search(
        dialog, {{r.picker.optCodigo, r.picker.optDescricao}, r.picker.label, r.picker.text, r.picker.searchButton},
        r.searchOptions, r.alias, grid, SearchOrder::FollowsOption, 2);

    kit::Button &select = dialog.button(r.picker.selecionar);
    select.setCaption(r.selectCaption);
    select.setBitmap(QStringLiteral("BMPGRAVAR"));
    select.onClick([&] {
        if (!area.eof())
            callerCode.setValue(core::fieldStr(area, r.codeField));
        dialog.end(1);
    });
    dialog.button(r.picker.fechar).setBitmap(QStringLiteral("BMPFECHAR"));
    dialog.setCloseButton(r.picker.fechar);
    dialog.onInit([&] { core::XSETFOCUS(dialog.control(r.picker.text)); });
    dialog.run();
}

} // namespace registers
