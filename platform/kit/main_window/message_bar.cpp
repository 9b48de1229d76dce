#include "platform/kit/main_window/message_bar.h"

#include "platform/kit/controls/edit.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace kit {

namespace {

QLabel *indicator(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    return l;
}

} // namespace

MessageBar::MessageBar(QWidget *parent)
    : QStatusBar(parent), message_(new QLabel(this)), clock_(indicator(this, QString())),
      date_(indicator(this, QString())), caps_label_(indicator(this, QStringLiteral("Caps"))),
      num_label_(indicator(this, QStringLiteral("Num"))), ins_label_(indicator(this, QStringLiteral("Ins")))
{
    setSizeGripEnabled(false);
    message_->setTextFormat(Qt::PlainText);
    addWidget(message_, 1);
    addPermanentWidget(clock_);
    addPermanentWidget(date_);
    addPermanentWidget(caps_label_);
    addPermanentWidget(num_label_);
    addPermanentWidget(ins_label_);
    qApp->installEventFilter(this);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MessageBar::refresh);
    timer->start(1000);
    refresh();
}

void MessageBar::setMessage(const QString &text, bool centred)
{
    message_->setText(text);
    message_->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

QString MessageBar::message() const { return message_->text(); }
QString MessageBar::clockText() const { return clock_->text(); }
QString MessageBar::dateText() const { return date_->text(); }

bool MessageBar::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        if (k->key() == Qt::Key_CapsLock)
            caps_ = !caps_;
        else if (k->key() == Qt::Key_NumLock)
            num_ = !num_;
        else if (t.size() == 1 && t[0].isLetter() && t[0].toUpper() != t[0].toLower())
            caps_ = t[0].isUpper() != bool(k->modifiers() & Qt::ShiftModifier);
        if ((k->modifiers() & Qt::KeypadModifier) && t.size() == 1 && t[0].isDigit())
            num_ = true;
        refresh();
    }
    return false;
}

void MessageBar::refresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    clock_->setText(now.toString(QStringLiteral("HH:mm:ss")));
    date_->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    caps_label_->setEnabled(caps_);
    num_label_->setEnabled(num_);
    ins_label_->setEnabled(!overwriteMode());
}

} // namespace kit
