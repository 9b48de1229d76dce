// The edit field of a template dialog (a QLineEdit of the template with xBase behaviour):
// - its value is a text whose width is the field's capacity (trailing blanks included), a number
//   or a date; setting the value (or the text) sets what is shown too and never changes the
//   field's kind or picture (a date field emptied by a text stays a date field), and setCapacity
//   changes the width of a text at run time;
// - a picture (text/picture.h: "999999", "99.999-999", "@!", "@E 9,999.99") shows the value and
//   rules what is typed in each position; literal characters of a text's picture are part of the
//   value; a number is typed anew from its first key and shown by its picture when left, and
//   a number the program set keeps its exact value (decimals the picture hides) until typed into;
// - a value the program set (or one its validation refused) is selected when the field is
//   entered, so the first key replaces it (a blank one only takes the caret at its start); a
//   value selected on entry and a field left both show their beginning; End and a click beyond
//   the typed text put the caret just after it, so typing appends (on the last slot when the
//   field is full, where a key replaces the last character; a number is still typed anew from
//   its first key); Shift+End selects to the end of the text; a password field shows only what
//   was typed;
// - the validation handler runs whenever the focus leaves, changed or not, and a false result
//   keeps the focus; it does not run when the dialog is being closed ("Fechar", Escape, the close
//   box) nor when the focus goes to another window (a box the handler itself shows);
// - the enabling handler runs before the field takes the focus; false passes the focus on;
// - the key handler gets Windows virtual-key codes (F4 = 115, F5 = 116);
// - pale yellow (255, 255, 215) while focused; Enter, Tab and Down go to the next field, Up and
//   Shift+Tab to the previous one;
// - a disabled field keeps its normal colours and takes no key (nor runs its handlers); Tab passes
//   it over, and a click on it takes the focus from the field being left, as any click elsewhere.
// Typing inserts into a text without literals, or overwrites when the kit's overwrite mode is on
// (the Insert key toggles it); elsewhere it overwrites.
#pragma once

#ifndef Q_MOC_RUN // moc cannot read the C++20 library headers these bring in
#include "platform/text/date.h"
#include "platform/text/picture.h"
#endif

#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QLineEdit;

namespace kit {

class Dialog;

class Edit : public QObject {
    Q_OBJECT
  public:
    Edit(QLineEdit *line, Dialog *dialog);
    QLineEdit *widget() const { return line_; }

    // Sets the value from its text. A text field takes the text as it stands, and its width
    // becomes the capacity; a date or number field reads it as its date or number and keeps its
    // kind, mask and picture.
    void setValue(const QString &value);
    void setText(const QString &value) { setValue(value); }
    // The edit text: a text's value (literals included), or what a number or a date shows.
    QString value() const;
    QString text() const { return value(); }

    void setNumber(double value);
    // The number typed; nothing while the field shows a number that did not fit ("*").
    std::optional<double> number() const;
    void setDate(text::Date date);
    // The date typed (the empty date for blanks); nothing for a day that does not exist.
    std::optional<text::Date> date() const;

    void setPicture(const QString &picture);
    const QString &picture() const { return picture_; }
    void setCapacity(int width);
    int capacity() const { return capacity_; }

    void onValid(std::function<bool()> handler) { valid_ = std::move(handler); }
    void onWhen(std::function<bool()> handler) { when_ = std::move(handler); }
    void onKey(std::function<void(int virtualKey)> handler) { key_ = std::move(handler); }
    void setSelectAllOnEntry(bool on) { selectAll_ = on; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Runs the validation handler; false puts the focus back into the field.
    bool validate();
    // True once the value was accepted since the field last took the focus.
    bool accepted() const { return accepted_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void focusIn(QFocusEvent *e);
    void focusOut(QFocusEvent *e);
    bool keyPress(QKeyEvent *e);
    bool mousePress(QMouseEvent *e);
    void display(const std::u16string &editText, int cursor);
    void userEdited();
    void selectAllLater();
    void selectShowingStart();
    bool isBlank() const; // no typed character, only padding and the mask's literals
    int endOfText() const;
    int typingEnd() const; // where End and a click past the text put the caret
    bool goToEnd(bool selecting);
    bool typeChar(QChar c);
    bool erase(bool backwards);
    void remask();
    std::u16string overMask(const std::u16string &value) const;
    std::optional<double> numberFromText(const std::u16string &text) const;
    void show(const std::u16string &editText);
    std::u16string editText() const;
    bool hasLiterals() const;
    void normalise();
    void reformat();

    QLineEdit *line_;
    Dialog *dialog_;
    text::EditMask::Kind kind_ = text::EditMask::Kind::Text;
    QString picture_;
    text::EditMask mask_;
    int capacity_ = -1; // a text's width; -1 until a value gives one
    bool firstKey_ = true;
    bool proposed_ = false;       // the value is the program's: the first key replaces it
    std::optional<double> exact_; // a number as the program set it, until the user types
    bool enabled_ = true;
    bool selectAll_ = false;
    bool accepted_ = false;
    bool validating_ = false;
    bool skipping_ = false;
    QPalette normal_;
    std::function<bool()> valid_;
    std::function<bool()> when_;
    std::function<void(int)> key_;
};

// The Windows virtual-key code of a Qt key (0 when it has none).
int virtualKey(int qtKey);

// The kit-wide overwrite mode of the edit fields, toggled by the Insert key.
bool overwriteMode();
void setOverwriteMode(bool on);

} // namespace kit
