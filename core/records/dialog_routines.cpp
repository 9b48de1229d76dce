#include "core/records/dialog_routines.h"

#include "platform/kit/boxes.h"
#include "platform/kit/focus.h"
#include "platform/text/values.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace core {

QString XSETFOCUS(QWidget *control)
{
    kit::setFocusLater(control);
    return QString();
}

QString TESTATAM(int maximum, const QString &text)
{
    const std::u16string max = text::str(maximum, 10);
    int length = text.size();
    while (length > 0 && text.at(length - 1) == u' ')
        --length;
    if (length > maximum)
        kit::msgInfo(QStringLiteral("Nesse campo são aceitos apenas ") +
                         QString(reinterpret_cast<const QChar *>(max.data()), qsizetype(max.size())) +
                         QStringLiteral(" Caracteres"),
                     QStringLiteral("Limite de Caracteres !!"));
    return QString();
}

void ABREURL(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address, QDir::currentPath());
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

} // namespace core
