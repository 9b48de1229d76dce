// The register operations a register screen hands to its edit dialog and the dialog to its save
// routine, with the texts the system knows them by ("Incluir", "Alterar", "Excluir", "Consultar").
#pragma once

#include <QString>

namespace kit {
class Edit;
}

namespace registers {

enum class Operation { Incluir, Alterar, Excluir, Consultar };

QString operationText(Operation op);

// The first words of an edit dialog's title: "Inclusão de ", "Alteração de ", "Exclusão de ",
// "Consulta de ".
QString operationTitlePrefix(Operation op);

// A save routine's check of a field that inclusion and alteration need filled: blank, it shows
// message in an information box, sends the focus back to the field and answers false.
bool requiredFilled(Operation op, kit::Edit &field, const QString &message);

} // namespace registers
