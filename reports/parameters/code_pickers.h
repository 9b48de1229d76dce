// The register pickers the parameter dialogs offer on the search button and F5 ("BUSCA_GRP",
// "BUSCA_GRF", "BUSCA_TIS", "BUSCA_PRO", "BUSCA_FOR", "BUSCA_USU"). They belong to the registers
// layer, which the report layer does not link, so the program hands them in by system name at
// start-up. A picker writes the chosen code into the field it is given; one that nobody handed in
// does nothing.
#pragma once

#include <QString>

#include <functional>

namespace kit {
class Edit;
}

namespace reports {

using CodePicker = std::function<void(const QString &callerTag, kit::Edit &codeField)>;

// A second registration replaces the first; an empty function removes the picker.
void registerCodePicker(const QString &name, CodePicker picker);

// Returns false when no picker has that name.
bool runCodePicker(const QString &name, const QString &callerTag, kit::Edit &codeField);

} // namespace reports
