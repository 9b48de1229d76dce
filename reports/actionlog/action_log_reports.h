// R_LOG: the action-log reports, two report procedures registered with the dispatcher by name:
//
//   RLOGDATAS        (destination, start date, end date)             every user, grouped by user
//   RLOGDATASUMUSU   (destination, start date, end date, user code)  one user
//
// The log entries of the period (both days included) are copied into the scratch table TRE with
// their user's name and printed by user name, user code and date; the entries of one user on one
// day keep their logging order. Every page repeats the period line and the heading of the user it
// continues. The one-user report opens only the tables its dialog does not hold and closes only
// those; the other closes every table.
#pragma once

#include "reports/skeleton/report_skeleton.h"

#include <QDate>
#include <QVariantList>

#include <optional>

namespace reports::actionlog {

// The report a procedure runs for its arguments after the destination (dates as QDate, an empty
// one as an invalid QDate); nothing for a name that is not one of these.
std::optional<skeleton::ReportSpec> actionLogReport(const QString &procedure, const QVariantList &args);

// "Período:dd/mm/yyyy a dd/mm/yyyy".
QString periodLine(const QDate &start, const QDate &end);

// Registers the two procedures with RELATORIOS (once at start-up).
void registerActionLogReports();

} // namespace reports::actionlog
