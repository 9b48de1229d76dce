#include "core/startup/f12_key.h"

#include "core/startup/later_steps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace core {

namespace {

bool active = false;

class F12Filter : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F12)
            return QObject::eventFilter(watched, event);
        if (active && !running_) {
            running_ = true;
            BUSCA_PRO_F12_entry();
            running_ = false;
        }
        return true;
    }

  private:
    bool running_ = false;
};

} // namespace

void bindF12Key()
{
    static QPointer<F12Filter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new F12Filter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void setF12Active(bool on) { active = on; }
bool f12Active() { return active; }

} // namespace core
