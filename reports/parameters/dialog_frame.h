// What every parameter dialog shares: the dialog font, the edit-field font, the title, the bitmap
// buttons "Confirmar" and "Fechar" (the close button), the search buttons, and the date fields
// (today when the dialog opens; a day that does not exist cannot be left).
#pragma once

#include "platform/text/date.h"

#include <QDate>
#include <QString>

namespace kit {
class Dialog;
class Edit;
} // namespace kit

namespace reports {

inline const QString kConfirmarCaption = QStringLiteral("     Confirmar");

void frameDialog(kit::Dialog &dialog, const QString &title, int confirmarId, int fecharId,
                 const QString &confirmarCaption = kConfirmarCaption);
void setUpSearchButton(kit::Dialog &dialog, int id);

// Sets today and refuses a typed day that does not exist.
void setUpDateField(kit::Edit &field);
bool acceptDate(kit::Edit &field);
// The field's date as the reports take it (an empty date gives an invalid QDate).
QDate dateParameter(const kit::Edit &field);
text::Date typedDate(const kit::Edit &field);

} // namespace reports
