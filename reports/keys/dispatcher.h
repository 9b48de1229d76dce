// RELATORIOS: runs the report procedure that a report key names.
//
// The key is looked up exactly in the report-key table; the procedure registered under the row's
// procedure name is called with the destination and the row's arguments (fixed values of the key,
// then the dialog's parameters in the order the procedure takes them). A key that matches no row,
// or whose procedure is not registered, runs nothing and shows nothing.
#pragma once

#include "reports/keys/report_keys.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace reports {

// A report procedure: destination ("T", "I", "X", "P") and its arguments after the destination.
using ReportProcedure = std::function<void(const QString &destination, const QVariantList &args)>;

// Makes `procedure` the body of the report procedure named `name` (as in the key table). Report
// modules register their procedures once at start-up; a second registration replaces the first.
void registerReportProcedure(const QString &name, ReportProcedure procedure);
bool isReportProcedureRegistered(const QString &name);

// The arguments after the destination that `row`'s procedure receives for these parameters
// (a parameter the caller did not pass reads as an empty QVariant).
QVariantList reportArguments(const ReportKeyRow &row, const QVariantList &params);

// Only the first four parameters are passed on. The report runs under its wait box
// (report_progress.h). Returns true when a procedure ran.
bool RELATORIOS(const QString &destination, const QString &key, const QVariantList &params = {});

} // namespace reports
