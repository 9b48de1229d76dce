#include "platform/kit/testing/driver.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <stdexcept>

namespace kit::testing {

void settle()
{
    // Longer than the 10 ms of the deferred focus, and on a busy machine until it has happened.
    QTest::qWait(25);
    for (int waited = 0; kit::pendingDeferredFocus() > 0 && waited < 2000; waited += 5)
        QTest::qWait(5);
}

void focus(Dialog &dialog, int id)
{
    QWidget *w = dialog.control(id);
    if (w->hasFocus())
        return;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, w->height() / 2));
    settle();
}

void type(Dialog &dialog, int id, const QString &text)
{
    focus(dialog, id);
    QWidget *w = dialog.control(id);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_Home);
    for (QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
    settle();
}

void leave(Dialog &)
{
    if (QWidget *w = QApplication::focusWidget())
        QTest::keyClick(w, Qt::Key_Tab);
    settle();
}

void press(Dialog &dialog, int id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(dialog.control(id), key, modifiers);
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
