// The register operations a register screen hands to its edit dialog and the dialog to its save
// routine, with the texts the system knows them by ("Incluir", "Alterar", "Excluir", "Consultar").
#pragma once

#include <QString>

namespace registers {

enum class Operation { Incluir, Alterar, Excluir, Consultar };

QString operationText(Operation op);

// The first words of an edit dialog's title: "Inclusão de ", "Alteração de ", "Exclusão de ",
// "Consulta de ".
QString operationTitlePrefix(Operation op);

} // namespace registers
