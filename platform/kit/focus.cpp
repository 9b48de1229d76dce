#include "platform/kit/focus.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace kit {

void runLater(int ms, QObject *context, std::function<void()> task)
{
    QTimer::singleShot(ms, context, std::move(task));
}

void setFocusLater(QWidget *control)
{
    if (!control)
        return;
    QPointer<QWidget> target(control);
    runLater(10, control->window(), [target] {
        if (!target)
            return;
        target->setFocus(Qt::OtherFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(target.data())) {
            line->deselect();
            line->setCursorPosition(0);
        } else if (auto *text = qobject_cast<QTextEdit *>(target.data())) {
            text->moveCursor(QTextCursor::Start);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(target.data())) {
            plain->moveCursor(QTextCursor::Start);
        }
    });
}

} // namespace kit
