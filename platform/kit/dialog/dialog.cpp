#include "platform/kit/dialog/dialog.h"

#include "platform/kit/handler_failure.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/resources.h"
#include "platform/kit/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QUiLoader>
#include <QVBoxLayout>

namespace kit {

QString idName(int id) { return QStringLiteral("id%1").arg(id); }

Dialog::Dialog(const QString &templateName, QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), templateName_(templateName)
{
    const QString path = templatePath(templateName);
    if (path.isEmpty())
        throw TemplateError("dialog template not found: " + templateName.toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError("dialog template unreadable: " + templateName.toStdString());
    QUiLoader loader;
    QWidget *form = loader.load(&file, this);
    if (!form)
        throw TemplateError("dialog template " + templateName.toStdString() + ": " +
                            loader.errorString().toStdString());
    // The template's own top-level widget (a QWidget or a QDialog in Designer) becomes the
    // dialog's only content, at its designed size.
    form->setWindowFlags(Qt::Widget);
    setWindowTitle(form->windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    if (!form->layout())
        form->setMinimumSize(form->size());
    setModal(true);
    for (QWidget *w : form->findChildren<QWidget *>()) {
        w->installEventFilter(this);
        // Qt would make the first push button after the focused control the default one, so
        // that Enter in a drop-down list or a grid pressed whatever button that happened to be
        // ("Gravar" half-way through a form). Only a template's own default button stays.
        if (auto *b = qobject_cast<QPushButton *>(w); b && !b->isDefault())
            b->setAutoDefault(false);
    }
    // Fonts given by class (installScreenFonts) would otherwise reach the dialog and its edit
    // fields only when first shown; a screen that copies or measures a font before that sees them.
    ensurePolished();
}

bool Dialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) && blocked_ &&
        watched == blocked_)
        return true;
    return false;
}

Dialog::~Dialog()
{
    // Take the focus away while this is still a Dialog: an edit field losing it as its widget is
    // destroyed would otherwise ask a half-destroyed dialog whether it is closing.
    closing_ = true;
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
}

bool Dialog::hasControl(int id) const { return findChild<QWidget *>(idName(id)) != nullptr; }

QWidget *Dialog::control(int id) const
{
    QWidget *w = findChild<QWidget *>(idName(id));
    if (!w)
        throw BindError("template " + templateName_.toStdString() + " has no control " + std::to_string(id));
    return w;
}

void Dialog::throwWrongKind(int id, const char *kind) const
{
    throw BindError("control " + std::to_string(id) + " of template " + templateName_.toStdString() + " is a " +
                    control(id)->metaObject()->className() + ", not a " + kind);
}

template <class C, class W> C &Dialog::bound(int id)
{
    W *w = widget<W>(id);
    if (C *existing = w->template findChild<C *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new C(w);
}

Label &Dialog::label(int id) { return bound<Label, QLabel>(id); }
Edit &Dialog::edit(int id)
{
    QLineEdit *w = widget<QLineEdit>(id);
    if (Edit *existing = w->findChild<Edit *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Edit(w, this);
}
Memo &Dialog::memo(int id)
{
    QWidget *w = control(id);
    if (!qobject_cast<QPlainTextEdit *>(w) && !qobject_cast<QTextEdit *>(w))
        throwWrongKind(id, "QPlainTextEdit");
    if (Memo *existing = w->findChild<Memo *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Memo(w);
}
Button &Dialog::button(int id)
{
    QAbstractButton *w = widget<QAbstractButton>(id);
    if (Button *existing = w->findChild<Button *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Button(w, this);
}
CheckBox &Dialog::check(int id) { return bound<CheckBox, QCheckBox>(id); }
ComboBox &Dialog::combo(int id) { return bound<ComboBox, QComboBox>(id); }
Progress &Dialog::progress(int id) { return bound<Progress, QProgressBar>(id); }
Image &Dialog::image(int id) { return bound<Image, QLabel>(id); }

RadioGroup &Dialog::radio(std::initializer_list<int> optionIds)
{
    std::vector<QAbstractButton *> options;
    for (int id : optionIds)
        options.push_back(widget<QAbstractButton>(id));
    for (auto &group : radios_)
        if (group->options() == options)
            return *group;
    radios_.push_back(std::make_unique<RadioGroup>(options));
    return *radios_.back();
}

void Dialog::setCloseButton(int id)
{
    QWidget *w = control(id);
    closeButtons_.push_back(w);
    button(id); // a close button is a kit button, so that it ends the dialog without validation
}

bool Dialog::isCloseButton(const QWidget *w) const
{
    return w && std::find(closeButtons_.begin(), closeButtons_.end(), w) != closeButtons_.end();
}

Edit *Dialog::focusedEdit() const
{
    QWidget *f = QApplication::focusWidget();
    if (!f || f->window() != this)
        return nullptr;
    return f->findChild<Edit *>(QString(), Qt::FindDirectChildrenOnly);
}

void Dialog::blockClick(QWidget *control)
{
    blocked_ = control;
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        b->setDown(false);
    // Only the press being delivered now is refused.
    QTimer::singleShot(0, this, [this] { blocked_ = nullptr; });
}

int Dialog::run()
{
    closing_ = false;
    shown_ = false;
    return exec();
}

void Dialog::end(int result) { done(result); }

void Dialog::done(int result)
{
    if (closing_ && !isVisible())
        return;
    const bool first = !closing_;
    closing_ = true;
    if (first && close_)
        runHandler(close_);
    const bool wasActive = isActiveWindow();
    QDialog::done(result);
    // The window below takes the keyboard back at once, as a window manager would have it; the
    // screens' deferred focus relies on that window being active.
    if (QWidget *below = parentWidget(); below && wasActive)
        below->window()->activateWindow();
}

void Dialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    activateWindow();
    if (init_)
        runHandler(init_);
    if (seam())
        QTimer::singleShot(0, this, [this] {
            if (Seam *s = seam(); s && isVisible())
                s->dialogShown(*this);
        });
}

void Dialog::keyPressEvent(QKeyEvent *e)
{
    // Enter on a focused button presses it, whatever kind of button the template uses; in a
    // drop-down list it moves on to the next control, as in an edit field.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        QWidget *focused = QApplication::focusWidget();
        if (auto *b = qobject_cast<QAbstractButton *>(focused); b && b->window() == this) {
            b->click();
            return;
        }
        if (auto *c = qobject_cast<QComboBox *>(focused); c && c->window() == this && !c->isEditable()) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

} // namespace kit
