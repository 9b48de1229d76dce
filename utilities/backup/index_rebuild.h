// Index files built anew over their tables' rows, the reindexing's and the restore's common part.
//   indexedTables   the tables of the set that have tags, in creation order.
//   rebuildIndexes  each of these tables that exists gets its index built anew with all its tags
//                   (a damaged or missing index included), announced through waitText; a table
//                   that is missing is left to the table-set creation, which makes it with its
//                   index. Engine errors go to the error handler.
#pragma once

#include "core/tables/create_files.h"
#include "core/tables/table_set.h"

#include <vector>

namespace utilities {

std::vector<const core::TableDef *> indexedTables();
void rebuildIndexes(const std::vector<const core::TableDef *> &tables, const core::WaitText &waitText);

} // namespace utilities
