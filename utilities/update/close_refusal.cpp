#include "utilities/update/close_refusal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace utilities {

CloseRefusal::CloseRefusal(QWidget *dialog) : dialog_(dialog) { dialog_->installEventFilter(this); }

CloseRefusal::~CloseRefusal() { dialog_->removeEventFilter(this); }

bool CloseRefusal::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return false;
}

} // namespace utilities
