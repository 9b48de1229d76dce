/*
 * Holds the validation and change handlers shared by the dialogs, plus helpers for focus and
 * addresses. The handlers report through kit::msgInfo and give the focus back through XSETFOCUS,
 * which moves it after the current event.
 */
#include "core/records/dialog_routines.h"

#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/focus.h"
#include "platform/text/values.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QUrl>

namespace core {

QString XSETFOCUS(QWidget *control)
{
    kit::setFocusLater(control);
    return QString();
}

bool CHECADATAFINAL(const text::Date &start, const text::Date &end, kit::Edit &endEdit)
{
    // An empty end date is accepted, and so is one equal to the start. Only a start that is
    // strictly later is refused, such as 10/05 against 09/05.
    if (end.isEmpty() || !(start > end))
        return true;
    kit::msgInfo(QStringLiteral("A Data Final deve ser igual ou maior que a Data Inicial"),
                 QStringLiteral("Informações"));
    endEdit.setValue(QString::fromStdU16String(text::Date().toText()));
    XSETFOCUS(endEdit.widget());
    return false;
}

QString TESTATAM(int maximum, const QString &text)
{
    int length = text.size();
    // Trailing blanks do not count: "abc  " with a maximum of 3 measures 3 and raises no warning.
    while (length > 0 && text.at(length - 1) == u' ')
        --length;
    if (length > maximum)
        kit::msgInfo(QStringLiteral("Nesse campo são aceitos apenas ") +
                         QString::fromStdU16String(text::str(maximum, 10)) + QStringLiteral(" Caracteres"),
                     QStringLiteral("Limite de Caracteres !!"));
    return QString();
}

bool acceptExistingDate(const kit::Edit &dateEdit)
{
    if (dateEdit.date())
        return true;
    kit::msgInfo(QStringLiteral("Data inválida, digite uma data que exista."), QStringLiteral("Informação"));
    return false;
}

void ABREURL(const QString &address)
{
    // A bare file name is resolved against the working folder. An address that gives no valid URL
    // is dropped without a message.
    const QUrl url = QUrl::fromUserInput(address, QDir::currentPath());
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

} // namespace core
