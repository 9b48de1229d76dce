// The movement reports by date range, eight procedures registered with the dispatcher by name:
//
//   RMOVESTQ_DATAS, RMOVESTQ_DATAS2            (destination, start, end): all operations, I / II
//   RMOVESTQ_DATAS3, RMOVESTQ_DATAS4           (+ operation): one operation, I / II
//   RMOVESTQ_DATAS5, RMOVESTQ_DATAS6           (+ operation, reversal): an operation with its
//                                              reversal and the net line, I / II
//   RMOVESTQ_DATASENT3, RMOVESTQ_DATASSAI3     entries with their supplier, exits with their exit
//                                              type (layout III)
//
// Layout I has no document column, layout II adds the document and cuts the description shorter.
// They read the movement table directly in date order (layout III in operation and date order).
#pragma once

#include "movement_reports/skeleton/movement_report.h"

#include <QVariantList>

#include <optional>

namespace movement_reports {

// The report a procedure runs for its arguments after the destination and the two dates; nothing
// for a name that is not one of these eight.
std::optional<MovementReport> dateRangeReport(const QString &procedure, const QVariantList &extra);

void registerDateRangeReports();

} // namespace movement_reports
