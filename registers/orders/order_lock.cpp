#include "registers/orders/order_lock.h"

#include "core/tables/fields.h"
#include "platform/dbf/cleanup.h"
#include "platform/dbf/workarea.h"

namespace registers {

OrderLock::OrderLock(const QString &codigo) : pdc_(core::areaOf("PDC")), order_(pdc_.order())
{
    pdc_.setOrder(1);
    if (!pdc_.seek(core::toKey(codigo)) || core::fieldStr(pdc_, "PDC_Codigo") != codigo)
        return;
    recNo_ = pdc_.recNo();
    lock_ = dbf::RowLock(pdc_);
    if (!lock_.held()) {
        status_ = Status::Locked;
        return;
    }
    // The lock re-read the row: another workstation may have deleted it meanwhile.
    if (pdc_.deleted()) {
        lock_.unlock();
        return;
    }
    status_ = Status::Held;
    state_ = core::fieldStr(pdc_, "PDC_Situ");
}

OrderLock::~OrderLock()
{
    // Only the lock goes (release() on the normal path): the order's writes were committed by the
    // routine that made them. Whatever fails here, after a failure that is unwinding the write, is
    // kept with it (dbf::cleanUp), never thrown.
    dbf::cleanUp([this] { release(); });
    dbf::cleanUp([this] { pdc_.setOrder(order_); });
}

dbf::WorkArea &OrderLock::row()
{
    if (pdc_.recNo() != recNo_)
        pdc_.goTo(recNo_);
    return pdc_;
}

void OrderLock::release() { lock_.unlock(); }

} // namespace registers
