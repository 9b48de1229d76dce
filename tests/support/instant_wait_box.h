// For the scope of a test: the wait box (kit::ProgressBox) appears at once and is updated at
// every step, so that a small run stands for a long one; the program's timing comes back and
// the observer goes at the end.
#pragma once

#include "platform/kit/progress_box.h"

namespace testdata {

struct InstantWaitBox {
    InstantWaitBox() { kit::ProgressBox::setTiming(0, 0); }
    ~InstantWaitBox()
    {
        kit::ProgressBox::setTiming(500, 100);
        kit::ProgressBox::setObserver({});
    }
    InstantWaitBox(const InstantWaitBox &) = delete;
    InstantWaitBox &operator=(const InstantWaitBox &) = delete;
};

} // namespace testdata
