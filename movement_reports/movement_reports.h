// R_MOVESTQ: the stock-movement report procedures, registered with the report dispatcher by name
// (once at start-up, before the menu can reach them).
#pragma once

namespace movement_reports {

void registerMovementReports();

} // namespace movement_reports
