// R_PDC: registers the purchase-order lists (order_lists.h) and the order voucher
// (order_voucher.h) with the dispatcher by their procedure names, once at start-up.
#pragma once

namespace reports::orders {

void registerOrderReports();

} // namespace reports::orders
