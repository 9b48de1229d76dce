// The browse grid of the register screens and pickers, created inside the template's grid item
// (a plain widget carrying the grid's id) and bound to the register's work area.
// Look: whole-row selection, cells black on a background by the parity of the row's key
// position (even pale yellow 255/255/215, odd near-white 255/255/254), the kit's selection
// colours while the grid has the focus and selectedWithoutFocus while it has not.
#pragma once

#include "platform/kit/grid/grid_column.h"

#include <QColor>
#include <QList>

namespace dbf {
class WorkArea;
}
namespace kit {
class BrowseGrid;
class Dialog;
} // namespace kit

namespace registers {

inline const QColor kEvenRowColor(255, 255, 215);
inline const QColor kOddRowColor(255, 255, 254);

kit::BrowseGrid &placeRegisterGrid(kit::Dialog &dialog, int gridId, dbf::WorkArea &area, QList<kit::GridColumn> columns,
                                   const QColor &selectedWithoutFocus);

// Steps off a row just marked deleted: to the row after it, or the last row when it was the last.
void leaveDeletedRow(dbf::WorkArea &area, kit::BrowseGrid &grid);

} // namespace registers
