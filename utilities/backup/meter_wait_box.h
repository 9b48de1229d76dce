// The wait box of the backup and the restore: the kit's wait box (its task runs once, after the
// box is first painted) holding a progress meter from 0 to 100. The task moves the meter and
// calls keepAlive during long stretches, so the box stays painted while the work goes on.
#pragma once

#include <QString>

#include <functional>

namespace utilities {

class Meter {
  public:
    virtual ~Meter() = default;
    virtual void setValue(int percent) = 0;
    virtual int value() const = 0;
    virtual void keepAlive() = 0;
};

void runWithMeter(const QString &title, const std::function<void(Meter &meter)> &task);

} // namespace utilities
