// Whole-table work: building every tag over the rows (sorting and packing pages bottom-up, one
// pass over the file per tag), pack and zap. Exclusive use only.
#pragma once

#include "platform/dbf/table/workarea_state.h"

namespace dbf {

void rebuildTags(WorkAreaState &s);
void packTable(WorkAreaState &s);
void zapTable(WorkAreaState &s);

} // namespace dbf
