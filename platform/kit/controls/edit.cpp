#include "platform/kit/controls/edit.h"

#include "platform/kit/handler_failure.h"

#include "platform/kit/dialog/dialog.h"
#include "platform/text/values.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace kit {

namespace {

bool overwrite = false;
// Validations under way: while one runs (and its box holds the focus), no other field that the
// focus passes through is validated, so a box can never start a chain of validations.
int activeValidations = 0;
int skipDepth = 0; // fields passed over by their enabling handler, to stop a ring of refusals

const QColor focusedBase(255, 255, 215);

void sendNavigation(QWidget *w, bool forward)
{
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &tab);
}

} // namespace

bool overwriteMode() { return overwrite; }
void setOverwriteMode(bool on) { overwrite = on; }

int virtualKey(int k)
{
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k; // the same codes as ASCII
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

Edit::Edit(QLineEdit *line, Dialog *dialog) : QObject(line), line_(line), dialog_(dialog), normal_(line->palette())
{
    if (line_->maxLength() < 32767)
        capacity_ = line_->maxLength();
    remask();
    line_->installEventFilter(this);
    connect(line_, &QLineEdit::textEdited, this, [this] {
        userEdited();
        normalise();
    });
}

namespace {
QString q(const std::u16string &s) { return QString::fromStdU16String(s); }
std::u16string u(const QString &s) { return s.toStdU16String(); }
} // namespace

void Edit::remask()
{
    const std::u16string pic = u(picture_);
    switch (kind_) {
    case text::EditMask::Kind::Text: mask_ = text::textEditMask(pic, capacity_ < 0 ? 0 : capacity_); break;
    case text::EditMask::Kind::Number: mask_ = text::numberEditMask(pic); break;
    case text::EditMask::Kind::Date: mask_ = text::dateEditMask(); break;
    }
    // Without a width (no value yet, no picture) the field takes what Qt's line takes.
    line_->setMaxLength(mask_.width() > 0 ? mask_.width() : 32767);
}

std::u16string Edit::editText() const
{
    std::u16string t = u(line_->text());
    if (mask_.width() > 0 && int(t.size()) < mask_.width())
        t.append(std::size_t(mask_.width()) - t.size(), u' ');
    return t;
}

void Edit::show(const std::u16string &editText)
{
    // A value set by the program is a new value: the field accepts it only by its validation,
    // and the user's first key replaces it rather than editing it.
    accepted_ = false;
    proposed_ = true;
    firstKey_ = true;
    display(editText, 0);
    if (line_->hasFocus())
        selectAllLater();
}

void Edit::display(const std::u16string &editText, int cursor)
{
    // A password shows only what was typed: its blank padding would show as dots.
    QString t = q(editText);
    if (line_->echoMode() != QLineEdit::Normal) {
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
    }
    line_->setText(t);
    line_->setCursorPosition(std::min(cursor, int(t.size())));
}

void Edit::userEdited()
{
    accepted_ = false;
    proposed_ = false;
    exact_.reset();
}

void Edit::selectAllLater()
{
    // Later, so that a mouse press or setFocusLater placing the cursor does not undo it. A blank
    // value has nothing to replace: the caret waits at its start, with no bar of selected blanks.
    QTimer::singleShot(0, line_, [this] {
        if (!line_->hasFocus() || !proposed_)
            return;
        if (!isBlank()) {
            selectShowingStart();
            return;
        }
        line_->deselect();
        line_->setCursorPosition(std::max(0, mask_.firstEditable()));
    });
}

void Edit::selectShowingStart()
{
    // Selected from the end back to the start: the caret, which the line keeps in sight, stands
    // at the first character, so a value wider than the field shows its beginning.
    const int length = int(line_->text().size());
    line_->setSelection(length, -length);
}

bool Edit::isBlank() const
{
    const std::u16string t = editText();
    for (int i = 0; i < int(t.size()); ++i)
        if (t[std::size_t(i)] != u' ' && (mask_.width() == 0 || mask_.editable(i)))
            return false;
    return true;
}

int Edit::endOfText() const
{
    // Where typed text ends: after the last character that is not blank padding.
    const std::u16string t = editText();
    int end = int(t.size());
    while (end > 0 && (t[std::size_t(end - 1)] == u' ' || !mask_.editable(end - 1)))
        --end;
    if (end < mask_.width() && !mask_.editable(end)) {
        const int next = mask_.nextEditable(end);
        end = next < 0 ? mask_.width() : next;
    }
    return end;
}

int Edit::typingEnd() const
{
    // Just after the typed text, so that typing there appends; a full field has no slot after its
    // text, and the caret stands on its last slot, where a key replaces the last character.
    const int end = endOfText();
    if (end < mask_.width())
        return end;
    const int last = mask_.previousEditable(mask_.width());
    return last < 0 ? end : last;
}

void Edit::setValue(const QString &value)
{
    // Setting a value never changes what the field holds: a date field reads the text as a date
    // and a number field as its picture shows a number, and both keep their masks.
    switch (kind_) {
    case text::EditMask::Kind::Date:
        if (const std::optional<text::Date> d = text::Date::parseText(u(value)))
            setDate(*d);
        else
            show(overMask(u(value)));
        return;
    case text::EditMask::Kind::Number:
        if (const std::optional<double> n = numberFromText(u(value))) {
            setNumber(*n);
            return;
        }
        exact_.reset();
        show(overMask(u(value))); // the "*" of a number that did not fit stays
        return;
    case text::EditMask::Kind::Text: break;
    }
    exact_.reset();
    capacity_ = int(value.size());
    remask();
    show(text::textEditText(u(value), u(picture_), capacity_));
}

std::optional<double> Edit::numberFromText(const std::u16string &t) const
{
    // As the field shows it, or as a user writes it under the picture ("1.234,5" under E).
    if (int(t.size()) == mask_.width() || t.find(u'*') != std::u16string::npos)
        return text::numberFromEditText(t, u(picture_));
    const bool european = text::Picture::parse(u(picture_)).has(u'E');
    std::u16string plain;
    for (char16_t c : t) {
        if (c == (european ? u'.' : u','))
            continue;
        plain.push_back(c == u',' ? u'.' : c);
    }
    return text::val(plain);
}

std::u16string Edit::overMask(const std::u16string &value) const
{
    // A text that is not this field's value as such (a day that does not exist) is laid over the
    // field's slots as if typed there, the mask's literals kept.
    std::u16string t(std::size_t(mask_.width()), u' ');
    for (int i = 0; i < mask_.width(); ++i) {
        if (!mask_.editable(i))
            t[std::size_t(i)] = mask_.positions[std::size_t(i)].literal;
        else if (i < int(value.size()))
            t[std::size_t(i)] = value[std::size_t(i)];
    }
    return t;
}

QString Edit::value() const
{
    if (mask_.width() == 0 && capacity_ < 0)
        return line_->text();
    return q(editText());
}

void Edit::setNumber(double value)
{
    kind_ = text::EditMask::Kind::Number;
    remask();
    show(text::formatNumber(value, u(picture_)));
    exact_ = value;
}

std::optional<double> Edit::number() const
{
    // The program's value, decimals the picture hides included, until the user types.
    if (exact_ && kind_ == text::EditMask::Kind::Number)
        return exact_;
    return text::numberFromEditText(editText(), u(picture_));
}

void Edit::setDate(text::Date date)
{
    kind_ = text::EditMask::Kind::Date;
    exact_.reset();
    remask();
    show(text::formatDate(date));
}

std::optional<text::Date> Edit::date() const { return text::dateFromEditText(editText()); }

void Edit::setPicture(const QString &picture)
{
    const QString old = value();
    const std::optional<double> n = kind_ == text::EditMask::Kind::Number ? number() : std::nullopt;
    const std::optional<double> exact = exact_;
    picture_ = picture;
    remask();
    if (kind_ == text::EditMask::Kind::Number) {
        show(text::formatNumber(n.value_or(0), u(picture_)));
        exact_ = exact;
    } else if (kind_ == text::EditMask::Kind::Text)
        show(text::textEditText(u(old), u(picture_), capacity_));
}

void Edit::setCapacity(int width)
{
    QString t = value().left(width);
    t += QString(width - t.size(), QLatin1Char(' '));
    capacity_ = width;
    remask();
    show(text::textEditText(u(t), u(picture_), capacity_));
}

void Edit::setEnabled(bool enabled)
{
    // Not QWidget::setEnabled: a disabled field keeps its normal colours. Tab passes it over, but a
    // click takes the focus out of the field being left: the keys typed next would otherwise go on
    // replacing that field's selected value, unseen, while the user believes to type here.
    enabled_ = enabled;
    line_->setReadOnly(!enabled);
    line_->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::ClickFocus);
}

bool Edit::validate()
{
    if (validating_)
        return true;
    validating_ = true;
    ++activeValidations;
    // (a validation that failed lets the field go: keeping it would ask again and again)
    const bool ok = valid_ ? runHandler(valid_, true) : true;
    accepted_ = ok;
    if (!ok) {
        // A refused value is typed anew: the first key replaces it, whichever way the focus
        // comes back (a box closing returns it without a new entry).
        firstKey_ = true;
        proposed_ = true;
        selectAllLater();
    }
    if (!ok && !line_->hasFocus())
        line_->setFocus(Qt::OtherFocusReason);
    --activeValidations;
    validating_ = false;
    return ok;
}

bool Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != line_)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: focusIn(static_cast<QFocusEvent *>(event)); return false;
    case QEvent::FocusOut: focusOut(static_cast<QFocusEvent *>(event)); return false;
    case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress: return mousePress(static_cast<QMouseEvent *>(event));
    default: return false;
    }
}

void Edit::focusIn(QFocusEvent *e)
{
    if (!enabled_)
        return; // no entry: nothing to allow, select or paint as taking keys
    // The window coming back (a box or a picker closed) is no new entry into the field.
    const bool entering = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    QPalette p = normal_;
    p.setColor(QPalette::Base, focusedBase);
    if (!entering) {
        line_->setPalette(p);
        if (proposed_)
            selectAllLater();
        return;
    }
    if (when_ && !validating_ && skipDepth < 64 && !runHandler(when_, false)) {
        ++skipDepth;
        skipping_ = true;
        sendNavigation(line_, e->reason() != Qt::BacktabFocusReason);
        skipping_ = false;
        --skipDepth;
        return;
    }
    accepted_ = false;
    firstKey_ = true;
    line_->setPalette(p);
    if (proposed_)
        selectAllLater();
    else if (selectAll_)
        QTimer::singleShot(0, line_, [this] {
            if (line_->hasFocus())
                selectShowingStart();
        });
}

bool Edit::mousePress(QMouseEvent *e)
{
    // A click beyond the typed text lands at its end, never inside the blank padding.
    if (e->button() != Qt::LeftButton || e->modifiers() != Qt::NoModifier || mask_.width() == 0 ||
        kind_ == text::EditMask::Kind::Number || !line_->hasFocus())
        return false;
    const int end = typingEnd();
    if (line_->cursorPositionAt(e->position().toPoint()) <= end)
        return false;
    line_->deselect();
    line_->setCursorPosition(end);
    return true;
}

void Edit::focusOut(QFocusEvent *e)
{
    line_->setPalette(normal_);
    reformat();
    // A field left shows its beginning, however far typing scrolled it.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) {
        line_->deselect();
        line_->setCursorPosition(0);
    }
    if (!enabled_ || skipping_ || validating_ || accepted_ || activeValidations > 0 || dialog_->isClosing())
        return;
    // Focus gone to another window (a box, a picker, a menu) or to none: the field is not being
    // left, and it is validated when the user really leaves it.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    QWidget *next = QApplication::focusWidget();
    if (!next || next == line_ || next->window() != line_->window() || dialog_->isCloseButton(next))
        return;
    // The press that moved the focus to a button (an option, a list) must not act on it.
    if (!validate())
        dialog_->blockClick(next);
}

bool Edit::keyPress(QKeyEvent *e)
{
    if (key_ && enabled_) {
        if (const int vk = virtualKey(e->key()))
            runHandler([&] { key_(vk); });
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (mods == Qt::NoModifier) {
            sendNavigation(line_, true);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (mods == Qt::NoModifier) {
            sendNavigation(line_, false);
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier) {
            setOverwriteMode(!overwriteMode());
            return true;
        }
        return false;
    case Qt::Key_End:
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier)
            return goToEnd(mods == Qt::ShiftModifier);
        return false;
    case Qt::Key_Backspace: return mods == Qt::NoModifier && erase(true);
    case Qt::Key_Delete: return mods == Qt::NoModifier && erase(false);
    default: break;
    }
    if (e->matches(QKeySequence::Paste)) {
        if (!line_->isReadOnly())
            for (QChar c : QGuiApplication::clipboard()->text())
                if (c.isPrint())
                    typeChar(c);
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        line_->copy();
        erase(false);
        return true;
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint() && !line_->isReadOnly())
        return typeChar(t[0]);
    return false;
}

bool Edit::goToEnd(bool selecting)
{
    // Qt's End would put the caret after the blank padding, where the field counts as full and
    // every key is lost. A number keeps its own rule: the first key types it anew wherever the
    // caret stands.
    if (mask_.width() == 0 || line_->echoMode() != QLineEdit::Normal)
        return false;
    if (selecting) {
        int anchor = line_->cursorPosition();
        if (line_->hasSelectedText())
            anchor = anchor == line_->selectionStart() ? line_->selectionEnd() : line_->selectionStart();
        line_->setSelection(anchor, endOfText() - anchor);
        return true;
    }
    line_->deselect();
    line_->setCursorPosition(typingEnd());
    // The caret was placed: the next key edits the value from there rather than replacing it.
    if (kind_ != text::EditMask::Kind::Number)
        firstKey_ = false;
    return true;
}

bool Edit::hasLiterals() const
{
    for (int i = 0; i < mask_.width(); ++i)
        if (!mask_.editable(i))
            return true;
    return false;
}

bool Edit::typeChar(QChar qc)
{
    const int width = mask_.width();
    if (width == 0)
        return false; // no width known: the line edits freely
    std::u16string t = editText();
    const char16_t c = qc.unicode();
    const bool number = kind_ == text::EditMask::Kind::Number;
    const bool decimalKey = number && mask_.decimalSlot >= 0 && (c == u'.' || c == u',');
    int pos = line_->cursorPosition();
    bool cleared = false;
    if (firstKey_ && mask_.clearOnFirstKey) {
        // The first key types a new value; one the field refuses leaves the old one.
        if (!decimalKey && mask_.input(mask_.firstEditable(), c) == 0)
            return true;
        for (int i = 0; i < width; ++i)
            if (mask_.editable(i))
                t[std::size_t(i)] = u' ';
            else if (number)
                t[std::size_t(i)] = i == mask_.decimalSlot ? mask_.decimalSeparator : u' ';
        pos = mask_.firstEditable();
        cleared = true;
    } else if (line_->hasSelectedText()) {
        const int start = line_->selectionStart();
        const int end = start + int(line_->selectedText().size());
        if (hasLiterals() || number) {
            for (int i = start; i < end && i < width; ++i)
                if (mask_.editable(i))
                    t[std::size_t(i)] = u' ';
        } else {
            t.erase(std::size_t(start), std::size_t(end - start));
            t.append(std::size_t(end - start), u' ');
        }
        pos = start;
    }
    firstKey_ = false;
    if (decimalKey) {
        const int next = mask_.nextEditable(mask_.decimalSlot);
        userEdited();
        display(t, next < 0 ? width : next);
        return true;
    }
    if (!mask_.editable(pos))
        pos = mask_.nextEditable(pos);
    if (pos < 0 || pos >= width) {
        if (cleared) {
            userEdited();
            display(t, width);
        }
        return true;
    }
    const char16_t stored = mask_.input(pos, c);
    if (stored == 0)
        return true;
    if (overwriteMode() || hasLiterals() || number || kind_ == text::EditMask::Kind::Date) {
        t[std::size_t(pos)] = stored;
    } else {
        t.insert(std::size_t(pos), 1, stored);
        t.resize(std::size_t(width));
    }
    userEdited();
    const int next = mask_.nextEditable(pos);
    display(t, next < 0 ? width : next);
    return true;
}

bool Edit::erase(bool backwards)
{
    const int width = mask_.width();
    if (width == 0 || line_->isReadOnly())
        return false;
    std::u16string t = editText();
    const bool shifting = !hasLiterals() && kind_ == text::EditMask::Kind::Text;
    int start = line_->cursorPosition();
    int end = start;
    if (line_->hasSelectedText()) {
        start = line_->selectionStart();
        end = start + int(line_->selectedText().size());
    } else if (backwards) {
        start = mask_.previousEditable(start);
        if (start < 0)
            return true;
        end = start + 1;
    } else {
        if (!mask_.editable(start))
            start = mask_.nextEditable(start);
        if (start < 0 || start >= width)
            return true;
        end = start + 1;
    }
    end = std::min(end, width);
    if (shifting) {
        t.erase(std::size_t(start), std::size_t(end - start));
        t.append(std::size_t(end - start), u' ');
    } else {
        for (int i = start; i < end; ++i)
            if (mask_.editable(i))
                t[std::size_t(i)] = u' ';
    }
    firstKey_ = false;
    userEdited();
    display(t, start);
    return true;
}

void Edit::normalise()
{
    const int width = mask_.width();
    if (width == 0 || line_->echoMode() != QLineEdit::Normal)
        return;
    const int pos = line_->cursorPosition();
    QString t = line_->text().left(width);
    t += QString(width - t.size(), QLatin1Char(' '));
    if (t != line_->text()) {
        line_->setText(t);
        line_->setCursorPosition(pos);
    }
}

void Edit::reformat()
{
    // A number typed from the left is shown again by its picture when the field is left.
    if (kind_ != text::EditMask::Kind::Number)
        return;
    if (const std::optional<double> n = number())
        line_->setText(q(text::formatNumber(*n, u(picture_))));
    // the exact value (when the user never typed) stays as the program gave it
}

} // namespace kit
