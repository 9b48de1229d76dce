// The report sub-menus in the main menu's own node shape, and the hook that hands them to it.
// An item calls its parameter dialog (or TI) by system name with the report key as argument;
// TELA_CPDC, the order voucher's dialog, also gets the caller tag "Rel". No item opens a table.
#pragma once

#include "core/menu/menu_node.h"

#include <vector>

namespace reports {

std::vector<core::MenuNode> reportMenuNodes();

// At start-up: makes reportMenuNodes() the main menu's report provider and registers the report
// layer's menu entries ("TI" with the report key; the parameter dialogs join as they are built),
// and registers the report procedures with the dispatcher.
void installReportMenu();

} // namespace reports
