#include "platform/kit/main_window/main_window.h"

#include "platform/kit/handler_failure.h"

#include <QScreen>

#include "platform/kit/controls/button.h"
#include "platform/kit/main_window/message_bar.h"
#include "platform/kit/resources.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kit {

namespace {

void fill(QMenu *menu, const std::vector<MenuItem> &items)
{
    for (const MenuItem &item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.items.empty()) {
            QMenu *sub = menu->addMenu(item.caption);
            sub->setEnabled(item.enabled);
            fill(sub, item.items);
        } else {
            QAction *a = menu->addAction(item.caption);
            a->setEnabled(item.enabled);
            if (item.action)
                QObject::connect(a, &QAction::triggered, menu, [action = item.action] { runHandler(action); });
        }
    }
}

} // namespace

MainWindow::MainWindow(const QString &title, const QString &iconName)
    : toolBar_(new QToolBar(this)), messageBar_(new MessageBar(this))
{
    setWindowTitle(title);
    if (!iconName.isEmpty())
        setWindowIcon(icon(iconName));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(32, 32));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    setStatusBar(messageBar_);
    auto *screenArea = new QWidget(this);
    screenArea->setAutoFillBackground(true);
    setCentralWidget(screenArea);
}

void MainWindow::setMenu(const std::vector<MenuItem> &menus)
{
    menuBar()->clear();
    for (const MenuItem &top : menus) {
        if (top.items.empty() && top.action) {
            QAction *a = menuBar()->addAction(top.caption);
            a->setEnabled(top.enabled);
            connect(a, &QAction::triggered, this, [action = top.action] { runHandler(action); });
            continue;
        }
        QMenu *menu = menuBar()->addMenu(top.caption);
        menu->setEnabled(top.enabled);
        fill(menu, top.items);
    }
}

void MainWindow::addToolButton(const ToolButton &button)
{
    QAction *a = toolBar_->addAction(icon(button.bitmap), button.caption);
    a->setToolTip(balloonToolTip(button.toolTip, button.toolTipTitle));
    if (button.action)
        connect(a, &QAction::triggered, this, [action = button.action] { runHandler(action); });
    if (auto *w = qobject_cast<QToolButton *>(toolBar_->widgetForAction(a)))
        w->setMinimumSize(50, 50);
}

void MainWindow::addToolSeparator() { toolBar_->addSeparator(); }

void MainWindow::start()
{
    // Without a window manager (a bare X server, a kiosk) maximizing does nothing: take the
    // screen's free area first, so the window fills it either way.
    if (QScreen *s = QWidget::screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void MainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    // After the show has finished, so the handler's own dialogs open over a painted window.
    QTimer::singleShot(0, this, [this] {
        if (firstShow_)
            runHandler(firstShow_);
    });
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    if (close_ && !runHandler(close_, true)) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

} // namespace kit
