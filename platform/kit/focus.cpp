#include "platform/kit/focus.h"

#include "platform/kit/handler_failure.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace kit {

namespace {

int pending = 0;

// Counts a request from its start until its timer has run or its window is gone.
struct Pending {
    Pending() { ++pending; }
    ~Pending() { --pending; }
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
};

} // namespace

int pendingDeferredFocus() { return pending; }

void runLater(int ms, QObject *context, std::function<void()> task)
{
    QTimer::singleShot(ms, context, [task = std::move(task)] { runHandler(task); });
}

void setFocusLater(QWidget *control)
{
    if (!control)
        return;
    QPointer<QWidget> target(control);
    auto request = std::make_shared<Pending>();
    runLater(10, control->window(), [target, request] {
        if (!target)
            return;
        target->setFocus(Qt::OtherFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(target.data())) {
            // A value shown selected whole (one the program proposed) stays selected, so that
            // the first key replaces it even when the field had the focus already.
            if (!line->hasSelectedText() || line->selectionLength() != line->text().size()) {
                line->deselect();
                line->setCursorPosition(0);
            }
        } else if (auto *text = qobject_cast<QTextEdit *>(target.data())) {
            text->moveCursor(QTextCursor::Start);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(target.data())) {
            plain->moveCursor(QTextCursor::Start);
        }
    });
}

} // namespace kit
