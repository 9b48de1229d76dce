/*
 * Shows a progress window for long work that runs on the main thread: each update shows the dialog
 * only after showAfterMs, refreshes the count and runs the event loop. Timing, an observer hook,
 * the list of live boxes and the Aside counter are shared by all boxes. An Aside hides every box
 * and keeps update from showing any until it is destroyed.
 */
#include "platform/kit/progress_box.h"

#include "platform/kit/resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace kit {

// The user cannot dismiss the dialog: reject ignores Escape, closeEvent refuses the close, and the
// window flags leave only a title bar.
class ProgressDialog : public QDialog {
  public:
    ProgressDialog(QWidget *parent, const QString &text, const QPixmap &icon) : QDialog(parent)
    {
        setWindowTitle(text);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::ApplicationModal);
        auto *iconLabel = new QLabel(this);
        iconLabel->setPixmap(icon);
        iconLabel->setVisible(!icon.isNull());
        auto *textLabel = new QLabel(text, this);
        textLabel->setTextFormat(Qt::PlainText);
        count_ = new QLabel(this);
        count_->setTextFormat(Qt::PlainText);
        count_->setMinimumWidth(220);
        auto *texts = new QVBoxLayout;
        texts->addWidget(textLabel);
        texts->addWidget(count_);
        auto *top = new QHBoxLayout;
        top->addWidget(iconLabel, 0, Qt::AlignTop);
        top->addSpacing(8);
        top->addLayout(texts, 1);
        // The button only says what to do: it does nothing.
        auto *wait = new QPushButton(QStringLiteral("Aguarde..."), this);
        wait->setAutoDefault(false);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(wait, 0, Qt::AlignHCenter);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    void setCount(const QString &count) { count_->setText(count); }
    QString count() const { return count_->text(); }

  protected:
    void reject() override {}
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

  private:
    QLabel *count_;
};

namespace {

struct Timing {
    int showAfterMs = 500;
    int intervalMs = 100;
};
// These values are process-wide. setTiming changes them for boxes made later by the short
// constructor, while intervalMs is read on every update and so affects live boxes too.
Timing &timing()
{
    static Timing t;
    return t;
}

std::function<void(ProgressBox &)> &observer()
{
    static std::function<void(ProgressBox &)> o;
    return o;
}

// Each box adds itself on construction and removes itself on destruction, so Aside can reach every
// live one.
QList<ProgressBox *> &liveBoxes()
{
    static QList<ProgressBox *> boxes;
    return boxes;
}

int &asideCount()
{
    static int count = 0;
    return count;
}

} // namespace

ProgressBox::ProgressBox(const QString &text, const QString &countText, const QString &icon)
    : ProgressBox(text, countText, icon, timing().showAfterMs)
{
}

ProgressBox::ProgressBox(const QString &text, const QString &countText, const QString &icon, int showAfterMs)
    : text_(text), countText_(countText), icon_(icon), showAfterMs_(showAfterMs), due_(showAfterMs)
{
    clock_.start();
    liveBoxes().append(this);
}

ProgressBox ProgressBox::printing(qsizetype pages)
{
    // arg puts "%1" back in place of the first marker, so for 12 pages the count text is "Página
    // %1 de 12", and countLine later fills in the page.
    return ProgressBox(QStringLiteral("Imprimindo..."),
                       QStringLiteral("Página %1 de %2").arg(QStringLiteral("%1"), QString::number(pages)));
}

ProgressBox::~ProgressBox()
{
    finish();
    liveBoxes().removeOne(this);
}

void ProgressBox::setTiming(int showAfterMs, int intervalMs) { timing() = {showAfterMs, intervalMs}; }

void ProgressBox::setObserver(std::function<void(ProgressBox &)> o) { observer() = std::move(o); }

void ProgressBox::setCountText(const QString &countText) { countText_ = countText; }

bool ProgressBox::isShown() const { return dialog_ && dialog_->isVisible(); }

QWidget *ProgressBox::window() const { return isShown() ? dialog_ : nullptr; }

QString ProgressBox::countLine() const
{
    // The Brazilian locale groups thousands with a dot, so 1234 shows as 1.234.
    return countText_.arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count_));
}

void ProgressBox::update()
{
    // due_ records the elapsed time at which the next update is wanted: never once finished, one
    // interval on while an Aside is alive, and showAfterMs before the dialog is due.
    if (finished_ || asideCount() > 0) {
        due_ = finished_ ? std::numeric_limits<qint64>::max() : clock_.elapsed() + timing().intervalMs;
        return;
    }
    if (!dialog_) {
        if (clock_.elapsed() < showAfterMs_) {
            due_ = showAfterMs_;
            return;
        }
        show();
    }
    dialog_->setCount(countLine());
    // Running events lets the dialog and the other windows paint while the work holds the main
    // thread.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (observer())
        observer()(*this);
    due_ = clock_.elapsed() + timing().intervalMs;
}

void ProgressBox::show()
{
    // The window active at the first show is kept, so a box shown again after an Aside comes back
    // over the same window.
    if (!previousWindow_)
        previousWindow_ = QApplication::activeWindow();
    dialog_ = new ProgressDialog(previousWindow_, text_, icon_.isEmpty() ? QPixmap() : bitmap(icon_));
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    // Each show sets the wait cursor, and hide restores it only when a dialog exists, so the two
    // stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ProgressBox::hide()
{
    if (!dialog_)
        return;
    delete dialog_;
    dialog_ = nullptr;
    QApplication::restoreOverrideCursor();
    // Otherwise the window manager may pick any window of the program, and raise it over the
    // dialogs the work runs from.
    if (previousWindow_ && previousWindow_->isVisible()) {
        previousWindow_->raise();
        previousWindow_->activateWindow();
    }
}

void ProgressBox::finish()
{
    // Repeated calls do nothing, and the destructor calls it in any case.
    if (finished_)
        return;
    finished_ = true;
    due_ = std::numeric_limits<qint64>::max();
    hide();
}

ProgressBox::Aside::Aside()
{
    ++asideCount();
    for (ProgressBox *box : liveBoxes()) {
        // owner_ takes the window of the first box that was showing.
        if (box->dialog_ && !owner_)
            owner_ = box->previousWindow_;
        box->hide();
    }
}

// No box is shown again here; each returns on its own next update once the count is back to zero.
ProgressBox::Aside::~Aside() { --asideCount(); }

} // namespace kit
