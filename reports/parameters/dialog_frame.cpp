#include "reports/parameters/dialog_frame.h"

#include "core/records/dialog_routines.h"

#include "core/startup/screen_fonts.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLineEdit>

namespace reports {

void frameDialog(kit::Dialog &dialog, const QString &title, int confirmarId, int fecharId,
                 const QString &confirmarCaption)
{
    dialog.setFont(core::OFONTEPADRAO());
    dialog.setTitle(title);
    for (QLineEdit *line : dialog.findChildren<QLineEdit *>())
        line->setFont(core::OFONTEGETS());
    kit::Button &confirmar = dialog.button(confirmarId);
    confirmar.setBitmap(QStringLiteral("BMPGRAVAR"));
    confirmar.setCaption(confirmarCaption);
    kit::Button &fechar = dialog.button(fecharId);
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    fechar.setCaption(QStringLiteral("      Fechar"));
    dialog.setCloseButton(fecharId);
}

void setUpSearchButton(kit::Dialog &dialog, int id)
{
    kit::Button &search = dialog.button(id);
    search.setBitmap(QStringLiteral("BMPBUSCAR"));
    search.setCaption(QString());
}

void setUpDateField(kit::Edit &field) { field.setDate(text::Date::today()); }

bool acceptDate(kit::Edit &field) { return core::acceptExistingDate(field); }

text::Date typedDate(const kit::Edit &field) { return field.date().value_or(text::Date()); }

QDate dateParameter(const kit::Edit &field)
{
    const text::Date d = typedDate(field);
    return d.isEmpty() ? QDate() : QDate(d.year(), d.month(), d.day());
}

} // namespace reports
