// The wait box: a small modal window with a title and a text that runs one task and closes when
// the task returns. The task runs once, after the box is first painted, so the user sees the
// text before the work starts; setText changes the text meanwhile and lets the box repaint
// (user input stays blocked), so nothing looks frozen during long work.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;

namespace kit {

class WaitBox : public QDialog {
    Q_OBJECT
  public:
    // Shows the box, runs the task, closes the box.
    static void run(const QString &title, const QString &text, const std::function<void(WaitBox &)> &task);

    void setText(const QString &text);
    QString text() const;

  protected:
    bool event(QEvent *e) override;
    // The box ends only with its task: neither Escape nor the close box stops the work.
    void reject() override {}

  private:
    WaitBox(const QString &title, const QString &text, const std::function<void(WaitBox &)> &task);
    void start();

    QLabel *label_;
    std::function<void(WaitBox &)> task_;
    bool started_ = false;
};

} // namespace kit
