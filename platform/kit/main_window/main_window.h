// The program's main window: title, icon, a menu bar built from data, a tool bar of bitmap
// buttons, the message bar (message_bar.h) and a main screen the caller draws on. It is shown
// maximized; a handler runs once after the first show, and a close handler may refuse the close
// (the close box, Alt+F4 and close() all ask it).
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <vector>

class QToolBar;

namespace kit {

class MessageBar;

// One entry of a menu: a caption with an action, a sub-menu (items), or a separator.
struct MenuItem {
    QString caption;
    std::function<void()> action;
    std::vector<MenuItem> items;
    bool separator = false;
    bool enabled = true;

    static MenuItem entry(const QString &caption, std::function<void()> action, bool enabled = true)
    {
        MenuItem m;
        m.caption = caption;
        m.action = std::move(action);
        m.enabled = enabled;
        return m;
    }
    static MenuItem menu(const QString &caption, std::vector<MenuItem> items)
    {
        MenuItem m;
        m.caption = caption;
        m.items = std::move(items);
        return m;
    }
    static MenuItem separatorItem()
    {
        MenuItem m;
        m.separator = true;
        return m;
    }
};

// A tool-bar button: caption under the bitmap, a balloon tooltip with a title.
struct ToolButton {
    ToolButton(QString caption_, QString toolTip_, QString bitmap_, std::function<void()> action_,
               QString toolTipTitle_ = QString())
        : caption(std::move(caption_)), toolTip(std::move(toolTip_)), bitmap(std::move(bitmap_)),
          action(std::move(action_)), toolTipTitle(std::move(toolTipTitle_))
    {
    }
    QString caption;
    QString toolTip;
    QString bitmap; // resource name; magenta is transparent
    std::function<void()> action;
    QString toolTipTitle;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(const QString &title, const QString &iconName = QString());

    void setMenu(const std::vector<MenuItem> &menus);
    void addToolButton(const ToolButton &button);
    void addToolSeparator();
    QToolBar *toolBar() const { return toolBar_; }
    MessageBar &messageBar() const { return *messageBar_; }
    QWidget *screen() const { return centralWidget(); }

    void onFirstShow(std::function<void()> handler) { firstShow_ = std::move(handler); }
    void onClose(std::function<bool()> handler) { close_ = std::move(handler); }

    // Shows the window maximized.
    void start();

  protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    QToolBar *toolBar_;
    MessageBar *messageBar_;
    std::function<void()> firstShow_;
    std::function<bool()> close_;
    bool shown_ = false;
};

} // namespace kit
