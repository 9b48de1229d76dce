#include "registers/users/user_picker.h"

#include "registers/framework/register_grid.h"
#include "registers/users/user_ids.h"
#include "registers/users/user_search.h"

#include "core/records/browse_search.h"
#include "core/records/dialog_routines.h"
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

void BUSCA_USU(const QString &, kit::Edit &codeField)
{
    dbf::WorkArea &area = core::areaOf("USU");
    int option = kUserInitialOption;
    area.setOrder(userSearchOption(option).tag);
    area.goTop();

    kit::Dialog dialog(QStringLiteral("fBusca_USU"));
    dialog.setTitle(u"Busca de Usuários"_s);
    kit::BrowseGrid &grid = placeRegisterGrid(dialog, kPickerGrid, area, userColumns(area), Qt::white);

    kit::RadioGroup &options = dialog.radio({kPickerOptions[0], kPickerOptions[1], kPickerOptions[2]});
    options.setValue(option);
    options.onChange([&](int chosen) {
        option = chosen;
        AOPCAOUSU(chosen, dialog, kPickerLabel, kPickerText, grid);
    });
    AOPCAOUSU(option, dialog, kPickerLabel, kPickerText, grid);
    normaliseUserSearchText(dialog, kPickerText, option);

    kit::Button &search = dialog.button(kPickerSearch);
    search.setCaption(QString());
    search.setBitmap(QStringLiteral("BMPBUSCAR"));
    search.onClick([&] { core::BUSCA("USU", userSearchOption(option).tag, dialog.edit(kPickerText).value(), grid); });

    kit::Button &select = dialog.button(kSelecionar);
    select.setCaption(QStringLiteral("&Selecionar"));
    select.setBitmap(QStringLiteral("BMPGRAVAR"));
    select.onClick([&] {
        if (!area.eof())
            codeField.setValue(core::fieldStr(area, "USU_Codigo"));
        dialog.end(1);
    });
    dialog.button(kFecharPicker).setBitmap(QStringLiteral("BMPFECHAR"));
    dialog.setCloseButton(kFecharPicker);
    dialog.onInit([&] { core::XSETFOCUS(dialog.control(kPickerText)); });
    dialog.run();
}

} // namespace registers
