#include "platform/kit/controls/button.h"

#include "platform/kit/handler_failure.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/resources.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>
#include <QToolButton>

namespace kit {

QString balloonToolTip(const QString &text, const QString &title)
{
    if (title.isEmpty())
        return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
    return QStringLiteral("<p style='white-space:pre'><b>") + title.toHtmlEscaped() + QStringLiteral("</b><br>") +
           text.toHtmlEscaped() + QStringLiteral("</p>");
}

Button::Button(QAbstractButton *button, Dialog *dialog) : QObject(button), button_(button), dialog_(dialog)
{
    connect(button_, &QAbstractButton::clicked, this, [this] { press(); });
    button_->installEventFilter(this);
}

bool Button::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != button_)
        return false;
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        // The accelerator acts at once, and like a click it first leaves the field with the focus.
        if (!button_->isEnabled() || !button_->isVisible())
            return true;
        if (!dialog_->isCloseButton(button_) && button_->focusPolicy() != Qt::NoFocus) {
            button_->setFocus(Qt::ShortcutFocusReason);
            if (!button_->hasFocus())
                return true; // the field refused to be left
        }
        button_->click();
        return true;
    }
    return false;
}

void Button::press()
{
    if (dialog_->isCloseButton(button_)) {
        if (action_)
            runHandler(action_);
        else
            dialog_->end(0);
        return;
    }
    // A click that reached the button while a field still holds the focus (an accelerator, a
    // button that takes no focus) first leaves that field.
    if (Edit *field = dialog_->focusedEdit(); field && !field->accepted()) {
        if (!field->validate())
            return;
    }
    if (action_)
        runHandler(action_);
}

void Button::setCaption(const QString &caption) { button_->setText(caption); }
QString Button::caption() const { return button_->text(); }

void Button::setBitmap(const QString &name)
{
    button_->setIcon(icon(name));
    if (!bitmapPath(name).isEmpty()) {
        const QPixmap p = bitmap(name);
        button_->setIconSize(p.size());
    }
    if (auto *tool = qobject_cast<QToolButton *>(button_))
        tool->setToolButtonStyle(button_->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void Button::setToolTip(const QString &text, const QString &title) { button_->setToolTip(balloonToolTip(text, title)); }
void Button::setEnabled(bool enabled) { button_->setEnabled(enabled); }
void Button::setVisible(bool visible) { button_->setVisible(visible); }

} // namespace kit
