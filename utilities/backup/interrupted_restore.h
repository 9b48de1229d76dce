// What a start does about a restore that did not end. A journal left beside the tables says how
// far it went: one found empty or torn was never written whole, so no file was moved (the journal
// is on the disk before the first rename): it goes, and the restore is told as not done; while it
// was putting the restored files in place, the files already swapped are put back as they were
// before that restore; once they were all in place, its end is run (the indexes it had not built
// yet are built). Either way the user is told which, in a box and, once
// logged in, in the message bar and the action log. Staging folders without a journal are what a
// finished or refused restore failed to remove; they go.
// Until the undo or the end is over, every table of the set is held as the restore held it, and
// so is every table its journal set aside: no other workstation writes into a file about to be
// moved aside or a table whose index is being built. While another workstation has one of them
// open, nothing is touched: the user is told which tables, and the journal stays for the next start.
//   recoverInterruptedRestore  false when the files could not be put back, or not now: the start
//                              must not go on, or it would work on a data set half restored (and
//                              create empty tables in place of the ones set aside).
#pragma once

namespace utilities {

bool recoverInterruptedRestore();

} // namespace utilities
