// What a start does about a restore that did not end. A journal left beside the tables says how
// far it went: while it was putting the restored files in place, the files already swapped are
// put back as they were before that restore; once they were all in place, its end is run (the
// indexes it had not built yet are built). Either way the user is told which, in a box and, once
// logged in, in the message bar and the action log. Staging folders without a journal are what a
// finished or refused restore failed to remove; they go.
//   recoverInterruptedRestore  false when the files could not be put back: the start must not go
//                              on, or it would create empty tables in place of the ones set aside.
#pragma once

namespace utilities {

bool recoverInterruptedRestore();

} // namespace utilities
