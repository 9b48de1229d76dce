#include "core/records/order_state.h"

namespace core {

QString RETORNASITUPDC(const QString &state)
{
    // PDC_Situ is one character; a longer or shorter value is no known state.
    if (state == u"A")
        return QStringLiteral("Em Aberto");
    if (state == u"R")
        return QStringLiteral("Recebido ");
    if (state == u"C")
        return QStringLiteral("Cancelado");
    return QString(9, u' ');
}

} // namespace core
