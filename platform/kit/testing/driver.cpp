#include "platform/kit/testing/driver.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <stdexcept>
#include <string>

namespace kit::testing {

void settle()
{
    // Longer than the 10 ms of the deferred focus, and on a busy machine until it has happened.
    QTest::qWait(25);
    for (int waited = 0; kit::pendingDeferredFocus() > 0 && waited < 2000; waited += 5)
        QTest::qWait(5);
}

namespace {

std::string describe(const QWidget *w)
{
    if (!w)
        return "no control";
    const QString name = w->objectName();
    return name.startsWith(QLatin1String("id")) ? "control " + name.mid(2).toStdString()
                                                : "a " + std::string(w->metaObject()->className());
}

// The control or one of its parts (a grid's view) holds the focus.
bool holdsFocus(const QWidget *w)
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// What no user could do fails the test: a control the click could not enter (refused by its
// enabling handler, or the field being left kept the focus) or a display-only field takes no key.
void requireFocus(Dialog &dialog, int id)
{
    if (!holdsFocus(dialog.control(id)))
        throw std::runtime_error("control " + std::to_string(id) + " does not take the focus (" +
                                 describe(QApplication::focusWidget()) + " holds it)");
    if (const Edit *field = dialog.focusedEdit(); field && !field->isEnabled())
        throw std::runtime_error("control " + std::to_string(id) + " is display only");
}

} // namespace

void focus(Dialog &dialog, int id)
{
    QWidget *w = dialog.control(id);
    if (holdsFocus(w))
        return;
    // A click on a window that lost its activation (a preview or another window closed over it)
    // activates it, as a window manager does; a modal window over it keeps it inactive.
    QWidget *modal = QApplication::activeModalWidget();
    if (!dialog.isActiveWindow() && (!modal || modal == &dialog)) {
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog, 2000);
    }
    // The press goes to the part under the pointer (a grid's rows, a memo's page), as the window
    // system sends it.
    const QPoint at(2, w->height() / 2);
    QWidget *part = w->childAt(at);
    if (part && part->isVisible())
        QTest::mouseClick(part, Qt::LeftButton, Qt::NoModifier, part->mapFrom(w, at));
    else
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void keys(const QString &text)
{
    // Key by key into whichever widget holds the focus at that moment, as a keyboard sends them:
    // a key that moves the focus sends the next ones elsewhere.
    for (QChar c : text) {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            throw std::runtime_error("no control holds the focus for the key '" + QString(c).toStdString() + "'");
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
    settle();
}

void type(Dialog &dialog, int id, const QString &text)
{
    focus(dialog, id);
    requireFocus(dialog, id);
    QWidget *w = QApplication::focusWidget();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_Home);
    keys(text);
}

void leave(Dialog &)
{
    if (QWidget *w = QApplication::focusWidget())
        QTest::keyClick(w, Qt::Key_Tab);
    settle();
}

void press(Dialog &dialog, int id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *w = dialog.control(id);
    if (!holdsFocus(w)) {
        if (qobject_cast<QAbstractButton *>(w))
            throw std::runtime_error("button " + std::to_string(id) +
                                     " does not hold the focus, and a click to give it would press it");
        focus(dialog, id);
        requireFocus(dialog, id);
    }
    pressFocused(key, modifiers);
}

void pressFocused(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        throw std::runtime_error("no control holds the focus for a key");
    QTest::keyClick(w, key, modifiers);
    settle();
}

void click(Dialog &dialog, int id)
{
    QWidget *w = dialog.control(id);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    settle();
}

void choose(Dialog &dialog, int id, const QString &item)
{
    auto *combo = dialog.widget<QComboBox>(id);
    const int target = combo->findText(item);
    if (target < 0)
        throw std::runtime_error("no item \"" + item.toStdString() + "\" in control " + std::to_string(id));
    focus(dialog, id);
    if (QAbstractItemView *list = combo->view(); list->isVisible()) {
        // The click opened the list: the user moves to the item there and takes it.
        while (list->currentIndex().row() != target) {
            const int before = list->currentIndex().row();
            QTest::keyClick(list, before < target ? Qt::Key_Down : Qt::Key_Up);
            if (list->currentIndex().row() == before)
                throw std::runtime_error("control " + std::to_string(id) + " cannot reach \"" + item.toStdString() +
                                         "\"");
        }
        QTest::keyClick(list, Qt::Key_Return);
        settle();
    }
    requireFocus(dialog, id);
    while (combo->currentIndex() != target) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            throw std::runtime_error("control " + std::to_string(id) + " cannot reach \"" + item.toStdString() + "\"");
    }
    settle();
}

QString value(Dialog &dialog, int id)
{
    QWidget *w = dialog.control(id);
    if (qobject_cast<QLineEdit *>(w))
        return dialog.edit(id).value();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    return {};
}

int focusedId(Dialog &dialog)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || f->window() != &dialog)
        return 0;
    const QString name = f->objectName();
    return name.startsWith(QLatin1String("id")) ? name.mid(2).toInt() : 0;
}

} // namespace kit::testing
