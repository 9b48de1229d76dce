#include "registers/framework/operation.h"

#include "core/records/dialog_routines.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

QString operationText(Operation op)
{
    switch (op) {
    case Operation::Incluir: return QStringLiteral("Incluir");
    case Operation::Alterar: return QStringLiteral("Alterar");
    case Operation::Excluir: return QStringLiteral("Excluir");
    case Operation::Consultar: return QStringLiteral("Consultar");
    }
    return {};
}

QString operationTitlePrefix(Operation op)
{
    switch (op) {
    case Operation::Incluir: return u"Inclusão de "_s;
    case Operation::Alterar: return u"Alteração de "_s;
    case Operation::Excluir: return u"Exclusão de "_s;
    case Operation::Consultar: return QStringLiteral("Consulta de ");
    }
    return {};
}

bool requiredFilled(Operation op, kit::Edit &field, const QString &message)
{
    if ((op != Operation::Incluir && op != Operation::Alterar) || !field.value().trimmed().isEmpty())
        return true;
    kit::msgInfo(message, u"Informação"_s);
    core::XSETFOCUS(field.widget());
    return false;
}

} // namespace registers
