// R_LISTAPRECOS: the price lists of the active products, whatever their stock, eight report
// procedures registered with the dispatcher by name:
//
//   RLISTAPRECOS .. RLISTAPRECOS4                     (destination, order "Desc" / "Cod" / "Local" / "Refer")
//   RLISTAPRECOSGRP1, RLISTAPRECOSGRP1CODIGO          (destination, layout "I" .. "IV")
//   RLISTAPRECOSGRP2, RLISTAPRECOSGRP2CODIGO          (destination, group code, layout)
//
// The lists print no totals. The grouped and one-group lists regroup through the scratch table TRE,
// so they show price and cost rounded to two decimals as TRE stores them. The one-group lists open
// only the tables their dialog does not hold, close only those, and print their group heading once.
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <QVariantList>

#include <optional>

namespace reports::prices {

// The report a procedure runs for its arguments after the destination; nothing for a name that is
// not one of R_LISTAPRECOS's.
std::optional<skeleton::ReportSpec> priceReport(const QString &procedure, const QVariantList &args);

// Registers the eight procedures with RELATORIOS (once at start-up).
void registerPriceReports();

} // namespace reports::prices
