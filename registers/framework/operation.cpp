#include "registers/framework/operation.h"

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
    case Operation::Incluir: return QString::fromUtf8("Inclusão de ");
    case Operation::Alterar: return QString::fromUtf8("Alteração de ");
    case Operation::Excluir: return QString::fromUtf8("Exclusão de ");
    case Operation::Consultar: return QStringLiteral("Consulta de ");
    }
    return {};
}

} // namespace registers
