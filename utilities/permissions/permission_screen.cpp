#include "utilities/permissions/permission_screen.h"

#include "utilities/permissions/permission_ids.h"
#include "utilities/permissions/screen_grid.h"

#include "registers/framework/register_grid.h"

#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/text/values.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace utilities {

using namespace permission_ids;

namespace {

// No user code is "AAAA": limited to it, the grid has no rows.
const std::string kNoUser = "AAAA";

bool granted(const dbf::WorkArea &per) { return core::fieldStr(per, "PER_Ativo").startsWith(QLatin1Char('S')); }

void limitTo(dbf::WorkArea &per, const std::string &key)
{
    per.setOrder(1);
    per.clearScope();
    per.setScope(key, key);
    per.goTop();
}

// A refused permission stands out in red, on the selected row too, whose colours therefore
// follow the row under the cursor.
QColor textColor(const dbf::WorkArea &per) { return granted(per) ? QColor(Qt::black) : QColor(255, 0, 0); }

void colourSelectedRow(kit::BrowseGrid &grid, const dbf::WorkArea &per)
{
    const QColor text = textColor(per);
    grid.setSelectedColors(kit::RowColors{text, QColor()}, kit::RowColors{text, QColor(255, 255, 255)});
}

QString moduleText(const dbf::WorkArea &per)
{
    return QString::fromStdU16String(text::rtrim(core::fieldStr(per, "PER_Desc").toStdU16String()));
}

kit::BrowseGrid &placeGrid(kit::Dialog &d, dbf::WorkArea &per)
{
    QList<kit::GridColumn> columns{
        // The module without its padding: at the field's 70 places the column would push
        // "Tem Permissão ?" out of the grid's sight.
        gridColumn("Módulo", [&per] { return moduleText(per); }),
        gridColumn("Tem Permissão ?", [&per] { return granted(per) ? QStringLiteral("S") : QStringLiteral("N"); }),
    };
    kit::BrowseGrid &grid = registers::placeRegisterGrid(d, kGrid, per, std::move(columns), Qt::white);
    grid.setRowColorHandler([&per](uint64_t keyPosition) {
        return kit::RowColors{textColor(per),
                              keyPosition % 2 == 0 ? registers::kEvenRowColor : registers::kOddRowColor};
    });
    QObject::connect(&grid, &kit::BrowseGrid::rowMoved, &grid, [&grid, &per] { colourSelectedRow(grid, per); });
    return grid;
}

} // namespace

bool FILTRA_PER(UserFields &fields, kit::BrowseGrid &grid)
{
    dbf::WorkArea &per = core::areaOf("PER");
    limitTo(per, kNoUser);
    const QString user = lookUpUser(fields);
    if (!user.isEmpty())
        limitTo(per, core::toKey(user));
    showFromTop(fields.dialog, grid);
    colourSelectedRow(grid, per);
    grid.redraw();
    return true;
}

void ALTERA_PER(UserFields &fields, kit::BrowseGrid &grid)
{
    dbf::WorkArea &per = core::areaOf("PER");
    if (core::fieldStr(per, "PER_CodMOD").trimmed().isEmpty()) {
        kit::msgInfo(u"Primeiro deve selecionar um usuário"_s, u"Informação"_s);
        core::XSETFOCUS(fields.code.widget());
        return;
    }
    dbf::RowLock row(per);
    if (!row.held()) {
        kit::msgStop(u"Esta permissão está em uso em outro computador e não foi alterada. "
                     "Tente novamente."_s);
        return;
    }
    // The row as it stands now that it is ours: another workstation may have toggled it.
    core::setFieldStr(per, "PER_Ativo", granted(per) ? QStringLiteral("N") : QStringLiteral("S"));
    per.commit();
    row.unlock();
    colourSelectedRow(grid, per);
    grid.redraw();
}

void MANUT_PER()
{
    {
        dbf::WorkArea &per = core::areaOf("PER");
        limitTo(per, kNoUser);

        kit::Dialog d(QStringLiteral("fManut_PER"));
        d.setTitle(u"Dá/Retira Permissão de Usuários"_s);
        kit::BrowseGrid &grid = placeGrid(d, per);

        UserFields fields{d, d.edit(kCodigo), d.edit(kLogin), d.edit(kNome)};
        setUpUserFields(fields, d.button(kBusca), QStringLiteral("Manut_PER"));
        fields.code.onValid([&] { return FILTRA_PER(fields, grid); });

        kit::Button &alterar = d.button(kAlterar);
        alterar.setBitmap(QStringLiteral("BMPALTERAR"));
        alterar.onClick([&] { ALTERA_PER(fields, grid); });
        kit::Button &fechar = d.button(kFechar);
        fechar.setBitmap(QStringLiteral("BMPFECHAR"));
        d.setCloseButton(kFechar);
        d.onInit([&] {
            showFromTop(d, grid);
            core::XSETFOCUS(fields.code.widget());
        });
        d.run();
        per.setOrder(1);
        per.clearScope();
    }
    core::engine().closeAll();
}

} // namespace utilities
