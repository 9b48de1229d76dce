#include "utilities/permissions/screen_grid.h"

#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/grid/row_source.h"

#include <QScrollBar>
#include <QTableView>

namespace utilities {

kit::GridColumn gridColumn(const char *header, std::function<QString()> text)
{
    kit::GridColumn c;
    c.header = QString::fromUtf8(header);
    c.text = std::move(text);
    return c;
}

void showFromTop(kit::Dialog &dialog, kit::BrowseGrid &grid)
{
    grid.goTop();
    grid.redraw();
    const bool hasRows = grid.source() && !grid.source()->eof();
    grid.setEnabled(hasRows);
    if (hasRows)
        grid.view()->horizontalScrollBar()->setValue(0);
    else
        dialog.update();
}

} // namespace utilities
