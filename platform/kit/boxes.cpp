#include "platform/kit/boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace

bool showBox(BoxKind kind, const QString &text, const QString &title)
{
    const QString shownTitle = title.isEmpty() ? defaultBoxTitle(kind) : title;
    if (Seam *s = seam()) {
        if (std::optional<bool> answer = s->answerBox(kind, text, shownTitle))
            return asks(kind) ? *answer : true;
    }
    QMessageBox box(iconOf(kind), shownTitle, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (!asks(kind)) {
        box.addButton(QMessageBox::Ok);
        box.exec();
        return true;
    }
    QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(kind == BoxKind::NoYes ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void msgInfo(const QString &text, const QString &title) { showBox(BoxKind::Information, text, title); }
void msgAlert(const QString &text, const QString &title) { showBox(BoxKind::Alert, text, title); }
void msgStop(const QString &text, const QString &title) { showBox(BoxKind::Stop, text, title); }
bool msgYesNo(const QString &text, const QString &title) { return showBox(BoxKind::YesNo, text, title); }
bool msgNoYes(const QString &text, const QString &title) { return showBox(BoxKind::NoYes, text, title); }

} // namespace kit
