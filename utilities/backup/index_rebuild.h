// Index files built anew over their tables' rows, the reindexing's and the restore's common part.
//   indexedTables   the tables of the set that have tags, in creation order.
//   rebuildIndexes  each of these tables that exists gets its index built anew with all its tags
//                   (a damaged or missing index included), announced through waitText; a table
//                   that is missing is left to the table-set creation, which makes it with its
//                   index. Engine errors go to the error handler; a failure of the disk (no room,
//                   a failed write) stops the rebuilding there, told once, and answers false: the
//                   indexes not rebuilt stay as they were (the one that failed too, or none),
//                   for the next start or a later reindexing to make. Given diskFailure, that
//                   failure is not told but kept there, for the caller's own message.
#pragma once

#include "core/tables/create_files.h"
#include "core/tables/table_set.h"
#include "platform/dbf/error.h"

#include <optional>
#include <vector>

namespace utilities {

std::vector<const core::TableDef *> indexedTables();
bool rebuildIndexes(const std::vector<const core::TableDef *> &tables, const core::WaitText &waitText,
                    std::optional<dbf::Error> *diskFailure = nullptr);

} // namespace utilities
