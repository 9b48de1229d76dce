#include "utilities/settings/own_table.h"

#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"

namespace utilities {

OwnTable::OwnTable(const char *alias) : alias_(alias), openedHere_(!core::engine().isOpen(alias))
{
    if (openedHere_)
        core::OPEN_FILES({QString::fromLatin1(alias)});
}

OwnTable::~OwnTable()
{
    if (openedHere_ && core::engine().isOpen(alias_))
        core::engine().close(alias_);
}

dbf::WorkArea *OwnTable::area() const { return core::engine().area(alias_); }

dbf::RowLock lockFirstRow(dbf::WorkArea &area)
{
    area.goTop();
    // A table emptied by hand gets its row back instead of losing the save.
    return area.eof() ? dbf::RowLock::appended(area) : dbf::RowLock(area);
}

} // namespace utilities
