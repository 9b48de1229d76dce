// The main window's message bar: a message (optionally centred), then the clock, the date and the
// keyboard indicators. Qt tells no lock-key state, so Caps and Num follow what the typed keys
// show (a letter's case against Shift, the keypad's digits) and Ins follows the kit's overwrite
// mode of the edit fields.
#pragma once

#include <QStatusBar>

class QLabel;

namespace kit {

class MessageBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit MessageBar(QWidget *parent = nullptr);
    void setMessage(const QString &text, bool centred = false);
    QString message() const;
    QString clockText() const;
    QString dateText() const;
    bool capsOn() const { return caps_; }
    bool numOn() const { return num_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void refresh();

    QLabel *message_;
    QLabel *clock_;
    QLabel *date_;
    QLabel *caps_label_;
    QLabel *num_label_;
    QLabel *ins_label_;
    bool caps_ = false;
    bool num_ = false;
};

} // namespace kit
