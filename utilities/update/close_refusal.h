// While it lives, the dialog ignores Escape and its close box: work that the dialog waits for
// (a transfer) must end before the dialog does. The dialog's own end() still closes it.
#pragma once

#include <QObject>

class QWidget;

namespace utilities {

class CloseRefusal : public QObject {
  public:
    explicit CloseRefusal(QWidget *dialog);
    ~CloseRefusal() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *dialog_;
};

} // namespace utilities
