// The report sub-menus in the main menu's own node shape, and the hook that hands them to it.
// An item calls its parameter dialog (or TI) by system name with the report key as argument;
// TELA_CPDC, the order voucher's dialog, also gets the caller tag "Rel". No item opens a table.
#pragma once

#include "core/menu/menu_node.h"

#include <vector>

namespace reports {

std::vector<core::MenuNode> reportMenuNodes();

// Registers reportMenuNodes() as the main menu's report provider (once, at start-up).
void installReportMenu();

} // namespace reports
