// A modal dialog built from a dialog template (a Qt Designer .ui file under ":/templates/",
// see resources.h). Each control of a template carries its numeric id as its object name
// ("id4002"); screens reach controls by that id only. Asking for an id the template lacks, or a
// control of another kind, throws BindError, so a screen and its template cannot drift apart
// unnoticed.
//
// run() shows the dialog modal and centred, runs the initial handler once it is shown, and
// returns when it ends; the close handler runs however it ends (end(), a button, the close box,
// Escape). The screen marks its "Fechar" button with setCloseButton: leaving an edit field for
// that button, Escape or the close box skips the field's validation. Enter presses a focused
// button and moves on from a drop-down list; no button is the default unless the template says so.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kit {

class Button;
class CheckBox;
class ComboBox;
class Edit;
class Image;
class Label;
class Memo;
class Progress;
class RadioGroup;

class TemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class BindError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

QString idName(int id); // "id4002"

class Dialog : public QDialog {
    Q_OBJECT
  public:
    // Loads the template; throws TemplateError when there is none or it cannot be read.
    explicit Dialog(const QString &templateName, QWidget *parent = nullptr);
    ~Dialog() override;

    const QString &templateName() const { return templateName_; }

    // The control with this id; throws BindError when missing.
    QWidget *control(int id) const;
    bool hasControl(int id) const;
    template <class W> W *widget(int id) const
    {
        W *w = qobject_cast<W *>(control(id));
        if (!w)
            throwWrongKind(id, W::staticMetaObject.className());
        return w;
    }

    Label &label(int id);
    Edit &edit(int id);
    Memo &memo(int id);
    Button &button(int id);
    CheckBox &check(int id);
    ComboBox &combo(int id);
    Progress &progress(int id);
    Image &image(int id);
    // The options of one radio group, in the order of their values 1..n.
    RadioGroup &radio(std::initializer_list<int> optionIds);

    void setTitle(const QString &title) { setWindowTitle(title); }
    void setCloseButton(int id);
    bool isCloseButton(const QWidget *w) const;

    void onInit(std::function<void()> handler) { init_ = std::move(handler); }
    void onClose(std::function<void()> handler) { close_ = std::move(handler); }

    // Shows the dialog modal and centred; returns the result given to end().
    int run();
    void end(int result = 0);

    // True from the moment the dialog begins to close (Escape, close box, end, "Fechar").
    bool isClosing() const { return closing_; }

    // Used by the edit fields: the field being left before a button acts, and the control whose
    // mouse press is refused because the field it would leave did not accept.
    Edit *focusedEdit() const;
    void blockClick(QWidget *control);
    bool clickBlocked(const QWidget *control) const { return control && control == blocked_; }

    void done(int result) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    [[noreturn]] void throwWrongKind(int id, const char *kind) const;
    template <class C, class W> C &bound(int id);

    QString templateName_;
    std::function<void()> init_;
    std::function<void()> close_;
    std::vector<QWidget *> closeButtons_;
    std::vector<std::unique_ptr<RadioGroup>> radios_;
    bool closing_ = false;
    bool shown_ = false;
    QWidget *blocked_ = nullptr;
};

} // namespace kit
