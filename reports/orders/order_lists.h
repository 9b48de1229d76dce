// The purchase-order lists, four report procedures registered with the dispatcher by name:
//
//   RPDC_DATAS     (destination, start, end, state "R" / "C" / "A")             all suppliers
//   RPDC_PZOS      (destination, start, end, "PzoEntrega")                      all suppliers
//   RPDC_DATASFOR  (destination, start, end, state, supplier code)              one supplier
//   RPDC_PZOSFOR   (destination, start, end, "PzoEntrega", supplier code)       one supplier
//
// The orders are read by the date of the state (receipt date for received orders, order date
// otherwise, promised date for the open orders by promised date) within the period; only those in
// the state are printed and totalled, so a period with orders in other states prints its headings
// and a total of 0,00. A period without any order says so and produces nothing. The
// all-suppliers lists close every table; the per-supplier lists, whose dialog holds FOR open, close
// only what they opened.
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <QVariantList>

#include <optional>

namespace reports::orders {

// The report a procedure runs for its arguments after the destination (dates as QDate, an empty
// one as an invalid QDate); nothing for a name that is not one of these or an unknown state.
std::optional<skeleton::ReportSpec> orderList(const QString &procedure, const QVariantList &args);

} // namespace reports::orders
