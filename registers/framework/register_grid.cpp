#include "registers/framework/register_grid.h"

#include "core/startup/screen_fonts.h"

#include "platform/dbf/workarea.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QVBoxLayout>

namespace registers {

kit::BrowseGrid &placeRegisterGrid(kit::Dialog &dialog, int gridId, dbf::WorkArea &area, QList<kit::GridColumn> columns,
                                   const QColor &selectedWithoutFocus)
{
    QWidget *host = dialog.control(gridId);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new kit::BrowseGrid(host);
    layout->addWidget(grid);
    grid->setFont(core::OFONTEGETS());
    for (auto &c : columns)
        if (!c.font)
            c.font = core::OFONTEGETS();
    grid->setColumns(std::move(columns));
    grid->setRowColorHandler([](uint64_t keyPosition) {
        return kit::RowColors{Qt::black, keyPosition % 2 == 0 ? kEvenRowColor : kOddRowColor};
    });
    grid->setSelectedColors(kit::RowColors{}, kit::RowColors{Qt::black, selectedWithoutFocus});
    grid->bindWorkArea(&area);
    return *grid;
}

void leaveDeletedRow(dbf::WorkArea &area, kit::BrowseGrid &grid)
{
    area.skip(1);
    if (area.eof())
        area.goBottom();
    grid.redraw();
}

} // namespace registers
