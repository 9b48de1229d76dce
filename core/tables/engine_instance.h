// The program's table engine: one set of work areas for the whole run, with CONVERTEOEM
// registered for the key expressions and the network-error flag of the error handler set when a
// shared open or an append lock is refused. What the engine mends on its own (an index rebuilt at
// open, the work of a dead process rolled back) is said in the message bar and written to the
// action log, once the operation that found it has ended. Tests share it and close all tables
// between cases.
#pragma once

#include "platform/dbf/engine.h"

#include <QString>

namespace core {

dbf::Engine &engine();

// The message-bar and action-log text of a notice.
QString noticeText(const dbf::Notice &notice);

// Says what was mended after a crash in the message bar and writes it to the action log, once the
// running operation has ended (the log is itself a table); what is mended before the main window
// stands (at start-up, before the login) waits for it: tellMendedSoFar, once the user is known.
void tellMended(const QString &text);
void tellMendedSoFar();

} // namespace core
