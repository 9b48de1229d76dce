#include "platform/kit/wait_box.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kit {

WaitBox::WaitBox(const QString &title, const QString &text, const std::function<void(WaitBox &)> &task)
    : QDialog(QApplication::activeWindow()), label_(new QLabel(text, this)), task_(task)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    setMinimumHeight(90);
}

void WaitBox::run(const QString &title, const QString &text, const std::function<void(WaitBox &)> &task)
{
    WaitBox box(title, text, task);
    // Should a platform never paint the box, the work still runs.
    QTimer::singleShot(1000, &box, [&box] { box.start(); });
    box.exec();
}

bool WaitBox::event(QEvent *e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::Paint && !started_)
        QTimer::singleShot(0, this, [this] { start(); });
    return handled;
}

void WaitBox::start()
{
    if (started_)
        return;
    started_ = true;
    task_(*this);
    accept();
}

void WaitBox::setText(const QString &text)
{
    label_->setText(text);
    label_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString WaitBox::text() const { return label_->text(); }

} // namespace kit
