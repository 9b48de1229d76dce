#include "registers/framework/new_code_lock.h"

#include "core/records/codes.h"
#include "core/records/order_keeper.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/error.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"

namespace registers {

NewCodeLock::NewCodeLock(const dbf::WorkArea &area)
{
    // An exclusive table belongs to this program alone: nobody else can append to it.
    if (area.exclusive()) {
        held_ = true;
        return;
    }
    try {
        file_ = dbf::OsFile(area.path(), dbf::OsFile::Mode::ReadWrite);
    } catch (const dbf::Error &) {
        return;
    }
    held_ = file_.lockRange(kNewCodeLockByte, 1, dbf::OsFile::Lock::Exclusive, core::engine().lockTimeout());
}

NewCodeLock::~NewCodeLock()
{
    if (held_ && file_.isOpen())
        file_.unlockRange(kNewCodeLockByte, 1);
}

NewCodeAppend appendWithNewCode(dbf::WorkArea &area, const QString &code, int width, const char *codeField,
                                const std::function<void(dbf::WorkArea &)> &writeFields)
{
    NewCodeAppend result;
    result.code = code;
    NewCodeLock lock(area);
    if (!lock.held())
        return result;
    core::OrderKeeper keep(area, 1);
    if (area.seek(core::toKey(code))) {
        // Another workstation took the code while the dialog was open.
        result.code = core::nextCode(area, width, codeField);
        result.renumbered = true;
    }
    dbf::RowLock row = dbf::RowLock::appended(area);
    if (!row.held())
        return result;
    core::setFieldStr(area, codeField, result.code);
    writeFields(area);
    area.commit();
    row.unlock();
    result.written = true;
    return result;
}

} // namespace registers
