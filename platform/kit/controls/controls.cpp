#include "platform/kit/controls/controls.h"

#include "platform/kit/handler_failure.h"

#include "platform/kit/resources.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>

namespace kit {

Label::Label(QLabel *label) : QObject(label), label_(label) { label_->setTextFormat(Qt::PlainText); }

void Label::setText(const QString &text)
{
    source_ = nullptr;
    label_->setText(text);
}

QString Label::text() const { return label_->text(); }

void Label::setSource(std::function<QString()> source)
{
    source_ = std::move(source);
    label_->installEventFilter(this);
    refresh();
}

void Label::refresh()
{
    if (source_) {
        const QString t = source_();
        if (t != label_->text())
            label_->setText(t);
    }
    label_->update();
}

void Label::setVisible(bool visible) { label_->setVisible(visible); }

bool Label::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label_ && event->type() == QEvent::Paint && source_) {
        const QString t = source_();
        if (t != label_->text())
            label_->setText(t);
    }
    return false;
}

Memo::Memo(QWidget *textEdit) : QObject(textEdit), edit_(textEdit)
{
    auto changed = [this] {
        if (change_)
            runHandler(change_);
    };
    // Tab leaves a memo for the next control, as in every other field of a dialog; a user
    // tabbing through a form would otherwise be caught typing tabs into the notes.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit_)) {
        plain->setTabChangesFocus(true);
        connect(plain, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto *rich = qobject_cast<QTextEdit *>(edit_)) {
        rich->setTabChangesFocus(true);
        rich->setAcceptRichText(false);
        connect(rich, &QTextEdit::textChanged, this, changed);
    }
}

void Memo::setText(const QString &text)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit_))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(edit_))
        rich->setPlainText(text);
}

QString Memo::text() const
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit_))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(edit_))
        return rich->toPlainText();
    return {};
}

void Memo::setReadOnly(bool readOnly)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit_))
        plain->setReadOnly(readOnly);
    else if (auto *rich = qobject_cast<QTextEdit *>(edit_))
        rich->setReadOnly(readOnly);
}

CheckBox::CheckBox(QCheckBox *box) : QObject(box), box_(box)
{
    connect(box_, &QCheckBox::clicked, this, [this] {
        if (change_)
            runHandler(change_);
    });
}

bool CheckBox::isChecked() const { return box_->isChecked(); }
void CheckBox::setChecked(bool checked) { box_->setChecked(checked); }
void CheckBox::setEnabled(bool enabled) { box_->setEnabled(enabled); }

ComboBox::ComboBox(QComboBox *box) : QObject(box), box_(box)
{
    connect(box_, &QComboBox::activated, this, [this] {
        if (change_)
            runHandler(change_);
    });
}

void ComboBox::setItems(const QStringList &items)
{
    box_->clear();
    box_->addItems(items);
}

QString ComboBox::value() const { return box_->currentText(); }

void ComboBox::setValue(const QString &text)
{
    const int i = box_->findText(text);
    if (i >= 0)
        box_->setCurrentIndex(i);
    else if (box_->isEditable())
        box_->setEditText(text);
}

int ComboBox::index() const { return box_->currentIndex() + 1; }
void ComboBox::setIndex(int index) { box_->setCurrentIndex(index - 1); }
void ComboBox::setEnabled(bool enabled) { box_->setEnabled(enabled); }

Progress::Progress(QProgressBar *bar) : QObject(bar), bar_(bar) {}
void Progress::setRange(int minimum, int maximum) { bar_->setRange(minimum, maximum); }
void Progress::setValue(int value) { bar_->setValue(value); }
int Progress::value() const { return bar_->value(); }

Image::Image(QLabel *label) : QObject(label), label_(label) { label_->setScaledContents(true); }

void Image::setFile(const QString &path)
{
    QPixmap pixmap(path);
    label_->setPixmap(pixmap);
}

void Image::setBitmap(const QString &name) { label_->setPixmap(bitmap(name)); }

bool Image::hasPicture() const { return !label_->pixmap().isNull(); }

RadioGroup::RadioGroup(const std::vector<QAbstractButton *> &options)
    : options_(options), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    for (std::size_t i = 0; i < options_.size(); ++i)
        group_->addButton(options_[i], int(i) + 1);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == last_)
            return;
        last_ = id;
        if (change_)
            runHandler([&] { change_(id); });
    });
}

int RadioGroup::value() const { return std::max(0, group_->checkedId()); }

void RadioGroup::setOptionEnabled(int value, bool enabled)
{
    if (QAbstractButton *b = group_->button(value))
        b->setEnabled(enabled);
}

void RadioGroup::setValue(int value)
{
    if (QAbstractButton *b = group_->button(value))
        b->setChecked(true);
    last_ = value;
}

void RadioGroup::setEnabled(bool enabled)
{
    for (QAbstractButton *b : options_)
        b->setEnabled(enabled);
}

} // namespace kit
