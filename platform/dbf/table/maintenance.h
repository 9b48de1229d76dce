// Whole-table work: building every tag over the rows (sorting and packing pages bottom-up, the
// tags a few at a time so that their keys stay within a bounded memory, one pass over the file per
// few), pack and zap. Exclusive use only.
#pragma once

#include "platform/dbf/table/workarea_state.h"

namespace dbf {

void rebuildTags(WorkAreaState &s);
// An index whose writer died inside a write session is recreated in place and rebuilt from the
// rows, under the index write lock; true when this call did it (another process may have first).
bool rebuildIfInterrupted(WorkAreaState &s);
void packTable(WorkAreaState &s);
void zapTable(WorkAreaState &s);

} // namespace dbf
