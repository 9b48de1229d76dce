// Timers and deferred focus.
//   runLater    a one-shot timer: runs the task once after ms milliseconds, unless the context
//               object is gone by then.
//   setFocusLater  the system's XSETFOCUS: after a 10 ms one-shot timer the control takes the
//               focus and its caret goes to the first position (a value the field shows selected
//               whole stays selected). Used where the focus must move
//               after the current event (a validation handler, a dialog's start).
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace kit {

void runLater(int ms, QObject *context, std::function<void()> task);
void setFocusLater(QWidget *control);

// Deferred focus requests not yet carried out (tests wait for them to settle).
int pendingDeferredFocus();

} // namespace kit
