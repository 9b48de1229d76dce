// What a start does about a restore that did not end: a journal left beside the tables means the
// program stopped in the middle of putting the restored files in place, so the files already
// swapped are put back as they were before that restore and the user is told so. A staging
// folder without a journal is what a finished or refused restore failed to remove; it goes.
//   undoInterruptedRestore  false when the files could not be put back: the start must not go on,
//                           or it would create empty tables in place of the ones set aside.
#pragma once

namespace utilities {

bool undoInterruptedRestore();

} // namespace utilities
