// The grids of both screens: a column by its header, and what is done once the rows changed:
// shown from the first row and the leftmost column, enabled only when there are rows.
#pragma once

#include "platform/kit/grid/grid_column.h"

namespace kit {
class BrowseGrid;
class Dialog;
} // namespace kit

namespace utilities {

kit::GridColumn gridColumn(const char *header, std::function<QString()> text); // header in UTF-8
void showFromTop(kit::Dialog &dialog, kit::BrowseGrid &grid);

} // namespace utilities
