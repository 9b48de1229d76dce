#include "movement_reports/movement_reports.h"

#include "movement_reports/by_date/date_reports.h"

namespace movement_reports {

void registerMovementReports() { registerDateRangeReports(); }

} // namespace movement_reports
