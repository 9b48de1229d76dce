// R_ITEM: the stock lists (valued at cost, at sale price or both, ungrouped or by product group) and
// the minimum-stock lists, fifteen report procedures registered with the dispatcher by name:
//
//   RIESTQ .. RIESTQ7, RESTMIN, RESTMIN2   (destination, order "Desc" / "Cod" / "Local")
//   RESTMINGRP                              (destination, layout "I" / "II")
//   RESTMINUMGRP                            (destination, layout, group code)
//   RIESTQGRP1, RIESTQGRP2                  (destination, layout "I" .. "VI")
//   RIESTQGRP3, RIESTQGRP4                  (destination, group code, layout)
//
// Stock lists show active products with a quantity above zero; minimum-stock lists active products
// whose minimum is not below their quantity. The grouped members regroup through the scratch table
// TRE, valuing each product at its price or cost rounded to two decimals as TRE stores it. The
// one-group members open only the tables their dialog does not hold and close only those.
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <QVariantList>

#include <optional>

namespace reports::stock {

// The report a procedure runs for its arguments after the destination; nothing for a name that is
// not one of R_ITEM's.
std::optional<skeleton::ReportSpec> stockReport(const QString &procedure, const QVariantList &args);

// Registers the fifteen procedures with RELATORIOS (once at start-up).
void registerStockReports();

} // namespace reports::stock
