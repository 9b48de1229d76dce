// The search button of the browse screens. The table is searched with a soft seek (the first key
// equal to or greater than the text, folded to CP1252 as the keys are) and the grid shows the row
// found as its selected row; a text past the last key selects the last row. Both return true.
//   BUSCA          leaves the table in the given order.
//   BUSCAOLDORDEM  searches in the given order from the top, then puts the table's own order back:
//                  the row found is selected in a grid that keeps its order; past the last key it
//                  is the last row of the searched order.
#pragma once

#include <QString>
#include <string_view>

namespace kit {
class BrowseGrid;
}

namespace core {

bool BUSCA(std::string_view alias, int order, const QString &text, kit::BrowseGrid &grid);
bool BUSCAOLDORDEM(std::string_view alias, int order, const QString &text, kit::BrowseGrid &grid);

} // namespace core
