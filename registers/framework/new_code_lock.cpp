#include "registers/framework/new_code_lock.h"

#include "core/tables/engine_instance.h"
#include "platform/dbf/error.h"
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

} // namespace registers
