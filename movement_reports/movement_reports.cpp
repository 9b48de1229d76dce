#include "movement_reports/movement_reports.h"

#include "movement_reports/by_date/date_reports.h"
#include "movement_reports/by_group/group_reports.h"
#include "movement_reports/by_product/product_reports.h"
#include "movement_reports/by_exit_type/exit_type_reports.h"
#include "movement_reports/by_supplier/supplier_reports.h"
#include "movement_reports/by_supplier_group/supplier_group_reports.h"
#include "movement_reports/date_summaries/date_summaries.h"

namespace movement_reports {

void registerMovementReports()
{
    registerDateRangeReports();
    registerProductReports();
    registerGroupReports();
    registerDateSummaries();
    registerSupplierGroupReports();
    registerSupplierReports();
    registerExitTypeReports();
}

} // namespace movement_reports
