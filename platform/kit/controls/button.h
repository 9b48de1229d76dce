// A bitmap button of a template dialog: the caption right of the bitmap, an accelerator by "&"
// in the caption, a balloon tooltip with a title, enable and hide. Its action runs only after
// the edit field being left has accepted its value; the dialog's close button ("Fechar") acts at
// once and ends the dialog when it has no action of its own.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;

namespace kit {

class Dialog;

class Button : public QObject {
    Q_OBJECT
  public:
    Button(QAbstractButton *button, Dialog *dialog);
    QAbstractButton *widget() const { return button_; }

    void setCaption(const QString &caption);
    QString caption() const;
    void setBitmap(const QString &name);
    void setToolTip(const QString &text, const QString &title = QString());
    void setEnabled(bool enabled);
    void setVisible(bool visible);
    void onClick(std::function<void()> action) { action_ = std::move(action); }

    // What a click does: the checks above, then the action.
    void press();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QAbstractButton *button_;
    Dialog *dialog_;
    std::function<void()> action_;
};

// The tooltip text of a balloon with a title (bold first line); both are shown as written.
QString balloonToolTip(const QString &text, const QString &title);

} // namespace kit
