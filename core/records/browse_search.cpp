#include "core/records/browse_search.h"

#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/grid/browse_grid.h"

namespace core {

bool BUSCA(std::string_view alias, int order, const QString &text, kit::BrowseGrid &grid)
{
    dbf::WorkArea &area = areaOf(alias);
    grid.goTop();
    area.setOrder(order);
    area.seek(toKey(text), true);
    if (area.eof())
        area.goBottom();
    grid.redraw();
    return true;
}

bool BUSCAOLDORDEM(std::string_view alias, int order, const QString &text, kit::BrowseGrid &grid)
{
    dbf::WorkArea &area = areaOf(alias);
    const int previous = area.order();
    grid.goTop();
    area.setOrder(order);
    area.goTop();
    area.seek(toKey(text), true);
    if (area.eof())
        area.goBottom(); // the last one in the searched tag, not in the grid's order
    area.setOrder(previous);
    grid.redraw();
    return true;
}

} // namespace core
