// Whole-table work: building every tag over the rows (one pass over the file for all tags, keys
// sorted within a bounded memory, runs of sorted keys beyond it kept in a temporary file and
// merged as the pages are packed bottom-up), pack and zap. Exclusive use only.
#pragma once

#include "platform/dbf/table/workarea_state.h"

namespace dbf {

void rebuildTags(WorkAreaState &s);
// An index whose writer died inside a write session is recreated in place and rebuilt from the
// rows, under the index write lock; true when this call did it (another process may have first).
bool rebuildIfInterrupted(WorkAreaState &s);
void packTable(WorkAreaState &s);
// A long fill's keys are made beside it, on other threads, from the rows its commits write, so
// that endFill (rebuildTags) is left only the merge and the pages. fillCommitted: a commit of the
// fill wrote its rows (starts the build once they pass what one build holds in memory);
// fillRowChanging: a row is about to be written over (a row the build may have read spoils it,
// and endFill builds from the rows as without it); dropFillBuild: the rows are cut or moved.
void fillCommitted(WorkAreaState &s);
void fillRowChanging(WorkAreaState &s, uint32_t recno);
void dropFillBuild(WorkAreaState &s);
void zapTable(WorkAreaState &s);

} // namespace dbf
