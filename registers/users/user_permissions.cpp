#include "registers/users/user_permissions.h"

#include "core/menu/permission_codes.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"

namespace registers {

bool deletePermissionRows(const QString &userCode)
{
    dbf::WorkArea &per = core::areaOf("PER");
    per.setOrder(1);
    const std::string key = core::toKey(userCode);
    per.setScope(key, key);
    bool all = true;
    for (per.goTop(); !per.eof(); per.skip(1)) {
        dbf::RowLock row(per);
        if (!row.held()) {
            all = false;
            continue;
        }
        per.deleteRecord();
        per.commit();
    }
    per.clearScope();
    per.goTop();
    return all;
}

bool appendPermissionRows(const QString &userCode)
{
    bool all = deletePermissionRows(userCode);
    dbf::WorkArea &per = core::areaOf("PER");
    for (const core::PermissionCode &p : core::permissionCodes()) {
        if (!per.append()) {
            all = false;
            break;
        }
        core::setFieldStr(per, "PER_CodUSU", userCode);
        core::setFieldStr(per, "PER_CodMOD", QString::fromUtf8(p.code));
        core::setFieldStr(per, "PER_Desc", QString::fromUtf8(p.description));
        core::setFieldStr(per, "PER_Ativo", QStringLiteral("S"));
    }
    per.commit();
    per.unlock();
    per.goTop();
    return all;
}

} // namespace registers
