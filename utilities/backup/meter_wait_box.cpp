#include "utilities/backup/meter_wait_box.h"

#include "platform/kit/wait_box.h"

#include <QCoreApplication>
#include <QLayout>
#include <QProgressBar>

namespace utilities {

namespace {

class BarMeter : public Meter {
  public:
    explicit BarMeter(QProgressBar *bar) : bar_(bar) {}
    void setValue(int percent) override
    {
        bar_->setValue(percent);
        keepAlive();
    }
    int value() const override { return bar_->value(); }
    void keepAlive() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

  private:
    QProgressBar *bar_;
};

} // namespace

void runWithMeter(const QString &title, const std::function<void(Meter &meter)> &task)
{
    // The box says what it waits for above the meter too, for window managers that hide titles.
    kit::WaitBox::run(title, title, [&task](kit::WaitBox &box) {
        // The meter of 135 by 12 pixels, total 100.
        auto *bar = new QProgressBar(&box);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setFixedSize(135, 12);
        box.layout()->addWidget(bar);
        box.layout()->setAlignment(bar, Qt::AlignCenter);
        BarMeter meter(bar);
        meter.keepAlive();
        task(meter);
    });
}

} // namespace utilities
