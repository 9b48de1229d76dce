// The movement summaries by date, four procedures registered with the dispatcher by name:
//
//   RMOVESTQRES_DATAS      (destination, start, end, order): one line per product and operation,
//                          all operations, by description ("Desc") or else by code
//   RMOVESTQRES_DATAS2     (+ operation): the same for one operation, by description
//   RMOVESTQRES_DATAS3     (+ operation, reversal): an operation and its reversal with the net lines
//   RMOVESTQRES_PRODATAS   (+ product code): one product, two lines and a rule per date with the
//                          four operations side by side; the dialog's product table stays open
//
// They sum through TRE (each sum rounded to two decimals as stored), count the movements of
// unregistered products under a blank description and break pages at 58 line heights.
#pragma once

#include "movement_reports/skeleton/scratch_report.h"

#include <QVariantList>

#include <optional>

namespace movement_reports {

std::optional<ScratchReport> dateSummary(const QString &procedure, const QVariantList &extra);

void registerDateSummaries();

} // namespace movement_reports
