/*
 * Builds and checks the zero-padded codes of the edit dialogs. nextCode reads the last row of
 * order 1 under an OrderKeeper, so the caller's order comes back when it returns. BUSCA_PROXCOD
 * writes that code into the field. EXISTECOD pads the typed code, seeks it in the order it is
 * given, and falls back on BUSCA_PROXCOD when the code is taken.
 */
#include "core/records/codes.h"
#include "core/records/order_keeper.h"

#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/text/values.h"

#include <QLineEdit>

namespace core {

QString padCode(const QString &typed, int width)
{
    // "42" at width 6 reads as the number 42 and comes back as "000042".
    return QString::fromStdU16String(text::strZero(text::val(typed.toStdU16String()), width));
}

QString nextCode(dbf::WorkArea &area, int width, std::string_view codeField)
{
    OrderKeeper keep(area);
    // Order 1 is used whatever order the caller gave EXISTECOD. Its last row holds the highest
    // code, so "000041" at width 6 yields "000042".
    area.setOrder(1);
    area.goBottom();
    // At the end of an empty order the code field reads blank, which is 0.
    const double last = text::val(fieldStr(area, codeField).toStdU16String());
    return QString::fromStdU16String(text::strZero(last + 1, width));
}

bool BUSCA_PROXCOD(std::string_view alias, int width, kit::Edit &codeEdit, std::string_view codeField)
{
    codeEdit.setValue(nextCode(areaOf(alias), width, codeField));
    XSETFOCUS(codeEdit.widget());
    return true;
}

bool EXISTECOD(kit::Edit &codeEdit, std::string_view alias, int order, int width, std::string_view codeField)
{
    dbf::WorkArea &area = areaOf(alias);
    bool free = true;
    {
        OrderKeeper keep(area);
        const QString code = padCode(codeEdit.value(), width);
        codeEdit.setValue(code);
        area.setOrder(order);
        if (area.seek(toKey(code))) {
            kit::msgInfo(QStringLiteral("Código já Cadastrado, tente outro"), QStringLiteral("Informações !"));
            free = false;
        }
    }
    if (!free)
        BUSCA_PROXCOD(alias, width, codeEdit, codeField);
    return free;
}

} // namespace core
