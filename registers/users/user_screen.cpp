#include "registers/users/user_screen.h"

#include "registers/framework/operation.h"
#include "registers/framework/register_grid.h"
#include "registers/users/user_dialog.h"
#include "registers/users/user_ids.h"
#include "registers/users/user_search.h"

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

using namespace user_ids;

void MANUT_USU()
{
    {
        dbf::WorkArea &area = core::areaOf("USU");
        int option = kUserInitialOption;
        area.setOrder(userSearchOption(option).tag);
        area.goTop();

        kit::Dialog dialog(QStringLiteral("fManut_USU"));
        dialog.setTitle(u"Manutenção de Usuários"_s);
        kit::BrowseGrid &grid = placeRegisterGrid(dialog, kScreenGrid, area, userColumns(area), Qt::white);

        kit::RadioGroup &options = dialog.radio({kScreenOptions[0], kScreenOptions[1], kScreenOptions[2]});
        options.setValue(option);
        options.onChange([&](int chosen) {
            option = chosen;
            AOPCAOUSU(chosen, dialog, kScreenLabel, kScreenText, grid);
        });
        AOPCAOUSU(option, dialog, kScreenLabel, kScreenText, grid);
        normaliseUserSearchText(dialog, kScreenText, option);
        kit::Button &search = dialog.button(kScreenSearch);
        search.setCaption(QString());
        search.setBitmap(QStringLiteral("BMPBUSCAR"));
        search.onClick(
            [&] { core::BUSCA("USU", userSearchOption(option).tag, dialog.edit(kScreenText).value(), grid); });

        struct Action {
            int id;
            const char *bitmap;
            Operation op;
        };
        for (const Action &a :
             {Action{kNovo, "BMPNOVO", Operation::Incluir}, Action{kAlterar, "BMPALTERAR", Operation::Alterar},
              Action{kExcluir, "BMPEXCLUIR", Operation::Excluir}}) {
            kit::Button &b = dialog.button(a.id);
            b.setBitmap(QString::fromLatin1(a.bitmap));
            b.onClick([&grid, op = a.op] { DADOS_USU(op, grid); });
        }
        dialog.button(kFecharScreen).setBitmap(QStringLiteral("BMPFECHAR"));
        dialog.setCloseButton(kFecharScreen);
        dialog.run();
    }
    core::engine().closeAll();
}

} // namespace registers
