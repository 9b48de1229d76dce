#include "platform/kit/boxes.h"

#include "platform/kit/progress_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace kit {

QString defaultBoxTitle(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information: return QStringLiteral("Informação");
    case BoxKind::Alert: return QStringLiteral("Atenção");
    case BoxKind::Stop: return QStringLiteral("Erro");
    case BoxKind::YesNo:
    case BoxKind::NoYes: return QStringLiteral("Confirme");
    }
    return {};
}

namespace {

// How wide a box must be for the window manager to show its whole title.
int boxTitleWidth(const QString &title)
{
    // Window managers draw titles in a bold face of about the application's size, with the
    // window's icon on one side and up to three buttons on the other, each about as wide as the
    // bar is high, plus the frame's padding.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = std::max(20, metrics.height() + 8);
    return metrics.horizontalAdvance(title) + 4 * button + 40;
}

QMessageBox::Icon iconOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information: return QMessageBox::Information;
    case BoxKind::Alert: return QMessageBox::Warning;
    case BoxKind::Stop: return QMessageBox::Critical;
    case BoxKind::YesNo:
    case BoxKind::NoYes: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

bool asks(BoxKind kind) { return kind == BoxKind::YesNo || kind == BoxKind::NoYes; }

// Qt sizes a box by its text and leaves too little room for the window manager's title bar, which
// then cuts the title in the middle ("Info… ção") above a short text. A spacer across the box's
// grid holds its minimum width, which Qt's own sizing of the box respects.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = boxTitleWidth(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The window the box belongs to: the active one, or - when a dialog just closed (a print dialog
// whose failure the box reports) and none is active - the modal dialog still running, or the
// last visible window.
QWidget *ownerWindow()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    QWidget *last = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            last = w;
    return last;
}

// The box is gone: the focus goes back to the window it belongs to, so Escape and typing reach
// the field that was active. Called after the box is destroyed: until then a hidden box may still
// count as the active window.
void giveFocusBack(const QPointer<QWidget> &owner)
{
    if (!owner || !owner->isVisible())
        return;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return;
    owner->raise();
    owner->activateWindow();
}

} // namespace

bool showBox(BoxKind kind, const QString &text, const QString &title)
{
    const QString shownTitle = title.isEmpty() ? defaultBoxTitle(kind) : title;
    if (Seam *s = seam()) {
        if (std::optional<bool> answer = s->answerBox(kind, text, shownTitle))
            return asks(kind) ? *answer : true;
    }
    const ProgressBox::Aside aside; // the box, not a wait box, is what the user sees
    const QPointer<QWidget> owner = aside.owner() ? aside.owner() : ownerWindow();
    bool answer = true;
    {
        QMessageBox box(iconOf(kind), shownTitle, text, QMessageBox::NoButton, owner);
        box.setTextFormat(Qt::PlainText);
        fitTitle(box);
        if (!asks(kind)) {
            box.addButton(QMessageBox::Ok);
            box.exec();
        } else {
            QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            box.setDefaultButton(kind == BoxKind::NoYes ? no : yes);
            box.setEscapeButton(no);
            box.exec();
            answer = box.clickedButton() == yes;
        }
    }
    giveFocusBack(owner);
    return answer;
}

void msgInfo(const QString &text, const QString &title) { showBox(BoxKind::Information, text, title); }
void msgAlert(const QString &text, const QString &title) { showBox(BoxKind::Alert, text, title); }
void msgStop(const QString &text, const QString &title) { showBox(BoxKind::Stop, text, title); }
bool msgYesNo(const QString &text, const QString &title) { return showBox(BoxKind::YesNo, text, title); }
bool msgNoYes(const QString &text, const QString &title) { return showBox(BoxKind::NoYes, text, title); }

} // namespace kit
