// The movement reports of one product, seven procedures registered with the dispatcher by name
// (destination, start, end, product code as the product dialog holds it, then):
//
//   RMOVESTQ_PRO                     all operations (layout I)
//   RMOVESTQ_PRO2                    (+ operation) one operation
//   RMOVESTQ_PRO3                    (+ operation, reversal) an operation with its reversal
//   RMOVESTQ_PROENT2, RMOVESTQ_PROENT3   entries with their supplier (layouts II and III)
//   RMOVESTQ_PROSAI2, RMOVESTQ_PROSAI3   exits with their exit type (layouts II and III)
//
// They read the movement table directly in the product's date order, print the product line under
// the period line, always print the quantity totals, and leave the product table that their dialog
// holds open: they close only the tables they opened themselves.
#pragma once

#include "movement_reports/skeleton/movement_report.h"

#include <QVariantList>

#include <optional>

namespace movement_reports {

// The report a procedure runs for its arguments after the destination and the two dates (the
// product code first); nothing for a name that is not one of these seven or an operation it does
// not take.
std::optional<MovementReport> productReport(const QString &procedure, const QVariantList &extra);

void registerProductReports();

} // namespace movement_reports
