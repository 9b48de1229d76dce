// The lock every write to an existing order begins with: the order is sought in PDC order 1 and
// its row locked, which re-reads it. While the lock is held no other workstation can receive,
// cancel or change the order; it is dropped when the object goes (or by release()). PDC's order
// is put back then too. The caller writes on row() only while held().
#pragma once

#include "registers/orders/order_rules.h"

#include "platform/dbf/row_lock.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace registers {

class OrderLock {
  public:
    enum class Status { Held, Missing, Locked };

    explicit OrderLock(const QString &codigo);
    ~OrderLock();
    OrderLock(const OrderLock &) = delete;
    OrderLock &operator=(const OrderLock &) = delete;

    Status status() const { return status_; }
    bool held() const { return status_ == Status::Held; }
    // The order's state as re-read under the lock.
    QString state() const { return state_; }
    // The refusal of the action's state rule for the state as re-read, if any.
    std::optional<Refusal> refusal(OrderAction action) const { return refusalFor(action, state_); }
    // PDC on the locked row (moved back to it, should a seek have moved it).
    dbf::WorkArea &row();
    void release();

  private:
    dbf::WorkArea &pdc_;
    int order_;
    Status status_ = Status::Missing;
    dbf::RowLock lock_;
    uint32_t recNo_ = 0;
    QString state_;
};

} // namespace registers
