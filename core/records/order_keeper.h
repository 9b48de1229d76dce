// Puts a work area's order back however the routine that changed it leaves (a return, an
// exception): the routines that seek by another tag must not change the order a grid shows.
#pragma once

#include "platform/dbf/cleanup.h"
#include "platform/dbf/workarea.h"

namespace core {

class OrderKeeper {
  public:
    explicit OrderKeeper(dbf::WorkArea &area) : area_(area), order_(area.order()) {}
    // Keeps the current order and sets another for the routine's own seeks.
    OrderKeeper(dbf::WorkArea &area, int order) : OrderKeeper(area) { area.setOrder(order); }
    ~OrderKeeper()
    {
        dbf::cleanUp([this] { area_.setOrder(order_); });
    }
    OrderKeeper(const OrderKeeper &) = delete;
    OrderKeeper &operator=(const OrderKeeper &) = delete;

  private:
    dbf::WorkArea &area_;
    int order_;
};

} // namespace core
