// Blocking work (an HTTP request) run on a worker thread while the GUI thread's event loop keeps
// the windows painting; the call returns when the work is done. Whoever calls it keeps the user
// from starting anything else meanwhile (a modal box, disabled buttons).
#pragma once

#include <functional>

namespace utilities {

void runOffThread(const std::function<void()> &work);

} // namespace utilities
