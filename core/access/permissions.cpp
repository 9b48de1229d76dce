#include "core/access/permissions.h"

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/opened_here.h"
#include "platform/kit/boxes.h"

using namespace Qt::StringLiterals;

namespace core {
namespace {

constexpr int kUserAndCodeOrder = 3; // PER003: PER_CodUSU + PER_CodMod

QString fitted(const QString &text, int width) { return text.left(width).leftJustified(width, u' '); }

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace

bool permissionRowAllows(dbf::WorkArea &per, const QString &codUsu, const QString &code)
{
    const int userWidth = per.field(per.fieldIndex("PER_CodUSU")).width;
    const int codeWidth = per.field(per.fieldIndex("PER_CodMod")).width;
    per.setOrder(kUserAndCodeOrder);
    // The full-width key makes the seek exact: "4.1" padded with blanks is not a prefix of "4.10".
    const QString key = fitted(codUsu, userWidth) + fitted(code, codeWidth);
    if (!per.seek(toKey(key)))
        return false;
    if (fieldStr(per, "PER_CodUSU") != fitted(codUsu, userWidth) ||
        withoutTrailingBlanks(fieldStr(per, "PER_CodMod")) != withoutTrailingBlanks(code))
        return false;
    return fieldStr(per, "PER_Ativo").startsWith(u'S');
}

bool PER_USU(const QString &code, bool message)
{
    const Settings &s = amb();
    if (s.AMB_LOGINSN.startsWith(u'N') || s.AMB_PERSN.startsWith(u'N'))
        return true;

    bool allowed = false;
    {
        // Whatever happens below, a PER opened here is closed and the caller's table is current.
        OpenedHere tables({u"PER"_s});
        if (dbf::WorkArea *per = engine().area("PER"))
            allowed = permissionRowAllows(*per, s.AMB_CODUSU, code);
        tables.end();
    }

    if (!allowed && message)
        kit::msgInfo(u"Sem permissão para entrar neste módulo"_s, u"Sem Permissão"_s);
    return allowed;
}

PermissionBatch::PermissionBatch()
{
    const Settings &s = amb();
    if (s.AMB_LOGINSN.startsWith(u'N') || s.AMB_PERSN.startsWith(u'N'))
        return;
    tables_ = std::make_unique<OpenedHere>(QStringList{u"PER"_s});
}

// (only reads: nothing of PER is left to write when it closes)
PermissionBatch::~PermissionBatch() = default;

} // namespace core
