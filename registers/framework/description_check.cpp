#include "registers/framework/description_check.h"

#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace registers {

bool checkDuplicateDescription(dbf::WorkArea &area, Operation op, kit::Edit &descEdit, const QString &question)
{
    if (op != Operation::Incluir)
        return true;
    const QString desc = descEdit.value();
    const int previous = area.order();
    area.setOrder(2);
    // The whole field as the key: only the same description, not a longer one, counts.
    const bool taken = area.seek(core::toKey(desc.leftJustified(kDescriptionWidth, QLatin1Char(' '))));
    area.setOrder(previous);
    if (taken && !kit::msgNoYes(question, u"Confirmação"_s)) {
        descEdit.setValue(QString(desc.size(), QLatin1Char(' ')));
        core::XSETFOCUS(descEdit.widget());
    }
    return true;
}

} // namespace registers
