#include "utilities/settings/own_table.h"

#include "core/tables/engine_instance.h"

namespace utilities {

OwnTable::OwnTable(const char *alias) : alias_(alias), opened_({QString::fromLatin1(alias)}) {}

dbf::WorkArea *OwnTable::area() const { return core::engine().area(alias_); }

dbf::RowLock lockFirstRow(dbf::WorkArea &area)
{
    area.goTop();
    // A table emptied by hand gets its row back instead of losing the save.
    return area.eof() ? dbf::RowLock::appended(area) : dbf::RowLock(area);
}

} // namespace utilities
