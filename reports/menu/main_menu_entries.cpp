#include "reports/menu/main_menu_entries.h"

#include "core/menu/main_menu.h"
#include "core/menu/menu_entries.h"
#include "core/menu/report_menu_adapter.h"
#include "reports/actionlog/action_log_reports.h"
#include "reports/labels/label_screen.h"
#include "reports/layer/destination_dialog.h"
#include "reports/menu/report_menu.h"
#include "reports/orders/order_reports.h"
#include "reports/parameters/parameter_dialogs.h"
#include "reports/prices/price_reports.h"
#include "reports/registers/register_lists.h"
#include "reports/stock/stock_reports.h"

namespace reports {

std::vector<core::MenuNode> reportMenuNodes() { return core::menuFromReportNodes(reportSubMenus()); }

void installReportMenu()
{
    core::setReportMenuProvider(&reportMenuNodes);
    core::registerMenuEntry(QStringLiteral("TI"), [](const QStringList &arguments) { TI(arguments.value(0)); });
    registerParameterDialogs();
    stock::registerStockReports();
    registers::registerRegisterLists();
    actionlog::registerActionLogReports();
    prices::registerPriceReports();
    orders::registerOrderReports();
    labels::registerLabelScreen();
}

} // namespace reports
