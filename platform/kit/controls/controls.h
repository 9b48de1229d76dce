// The simple controls of a template dialog, bound by id through kit::Dialog. Each binding is a
// small object owned by its widget, so binding the same id twice gives the same object.
//   Label     text set in code, or a source re-read on each redraw
//   Memo      multi-line plain text, change handler, read-only; Tab leaves it
//   CheckBox  checked state, change handler
//   ComboBox  drop-down list of texts; the value is the chosen text, the index counts from 1
//   Progress  a progress bar with range and position
//   Image     a picture stretched to the control (a missing file leaves it empty)
//   RadioGroup options with their own ids; value 1..n in the order bound (0 = none chosen)
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QWidget;

namespace kit {

class Label : public QObject {
    Q_OBJECT
  public:
    explicit Label(QLabel *label);
    QLabel *widget() const { return label_; }
    void setText(const QString &text);
    QString text() const;
    // The text is asked for again at every redraw.
    void setSource(std::function<QString()> source);
    void refresh();
    void setVisible(bool visible);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLabel *label_;
    std::function<QString()> source_;
};

class Memo : public QObject {
    Q_OBJECT
  public:
    explicit Memo(QWidget *textEdit); // QPlainTextEdit or QTextEdit
    QWidget *widget() const { return edit_; }
    void setText(const QString &text);
    QString text() const;
    void setReadOnly(bool readOnly);
    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

  private:
    QWidget *edit_;
    std::function<void()> change_;
};

class CheckBox : public QObject {
    Q_OBJECT
  public:
    explicit CheckBox(QCheckBox *box);
    QCheckBox *widget() const { return box_; }
    bool isChecked() const;
    void setChecked(bool checked);
    void setEnabled(bool enabled);
    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

  private:
    QCheckBox *box_;
    std::function<void()> change_;
};

class ComboBox : public QObject {
    Q_OBJECT
  public:
    explicit ComboBox(QComboBox *box);
    QComboBox *widget() const { return box_; }
    void setItems(const QStringList &items);
    QString value() const;
    void setValue(const QString &text);
    int index() const; // 1..n, 0 = none
    void setIndex(int index);
    void setEnabled(bool enabled);
    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

  private:
    QComboBox *box_;
    std::function<void()> change_;
};

class Progress : public QObject {
    Q_OBJECT
  public:
    explicit Progress(QProgressBar *bar);
    QProgressBar *widget() const { return bar_; }
    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const;

  private:
    QProgressBar *bar_;
};

class Image : public QObject {
    Q_OBJECT
  public:
    explicit Image(QLabel *label);
    QLabel *widget() const { return label_; }
    // A picture file, or a bitmap resource name; stretched to the control.
    void setFile(const QString &path);
    void setBitmap(const QString &name);
    bool hasPicture() const;

  private:
    QLabel *label_;
};

class RadioGroup : public QObject {
    Q_OBJECT
  public:
    explicit RadioGroup(const std::vector<QAbstractButton *> &options);
    const std::vector<QAbstractButton *> &options() const { return options_; }
    int value() const;
    void setValue(int value); // does not run the change handler
    void setEnabled(bool enabled);
    void setOptionEnabled(int value, bool enabled);
    // Runs when the user chooses another option.
    void onChange(std::function<void(int)> handler) { change_ = std::move(handler); }

  private:
    std::vector<QAbstractButton *> options_;
    QButtonGroup *group_;
    int last_ = 0;
    std::function<void(int)> change_;
};

} // namespace kit
