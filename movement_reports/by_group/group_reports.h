// The movement reports by product group, detailed (one line per movement, in group-description and
// date order) and summarised (one line per product and operation, in group-description and
// product-description order), twenty procedures registered with the dispatcher by name:
//
//   RMOVESTQ_GRP, _GRPENTRADAS, _GRPSAIDAS, _GRPESTORNOS, _GRPETSR        (destination, start, end,
//   RMOVESTQRES_GRP, _GRPENTRADAS, _GRPSAIDAS, _GRPESTORNOS, _GRPETSR      variant): all groups
//   RMOVESTQ_UMGRP..., RMOVESTQRES_UMGRP...                               (+ group before the
//                                                                          variant): one group
//
// The variant picks the operations and the layout ("I"/"II" the first set in layouts I/II,
// "III"/"IV" the second; summaries "I"/"II"). All groups: a closing block of subtotals after each
// group, breaking on the group code. One group: the report totals only; the group register stays
// open for the dialog that holds it.
#pragma once

#include "movement_reports/skeleton/scratch_report.h"

#include <QVariantList>

#include <optional>

namespace movement_reports {

// The report a procedure runs for its arguments after the destination and the two dates; nothing
// for a name or variant that is not one of these.
std::optional<ScratchReport> groupReport(const QString &procedure, const QVariantList &extra);

void registerGroupReports();

} // namespace movement_reports
