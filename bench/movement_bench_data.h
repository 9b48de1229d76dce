// The data of the movement report benchmarks, made in a working folder whose tables exist
// (report_bench_folder.h): 5,000 products in 40 product groups (a few products of unregistered
// groups), 300 suppliers in 20 supplier groups, 30 exit types, and `movements` movements of the
// four operations spread evenly from `first` to `last`, in date order as postings store them.
#pragma once

#include <QDate>
#include <QString>

namespace bench {

constexpr int kProducts = 5000, kGroups = 40, kSuppliers = 300, kSupplierGroups = 20, kExitTypes = 30;

void fillMovementData(const QString &folder, int movements, const QDate &first, const QDate &last);

} // namespace bench
