// MENU_PRINCIPAL and the tree it filters.
//   mainMenuTree()  the whole menu bar in its order, every item with its code, tables and entry;
//                   "Relatórios" holds the report sub-menus the report layer provides (none until
//                   a provider is set) followed by the label item.
//   filterMenu()    building rules: a node whose code is refused is left out with everything below
//                   it; the others keep their order; nodes without a code always stay.
//   MENU_PRINCIPAL  the tree filtered once by PER_USU without a message (everything with login or
//                   permission control off). Opens PER at most once for the whole filtering.
#pragma once

#include "core/menu/menu_node.h"

#include <functional>
#include <vector>

namespace core {

// The report layer sits above the core, so it hands its sub-menus in through this hook: the
// sub-menus "Itens no Estoque" .. "Log de Usuários", each with its code ("4.1" .. "4.10").
using ReportMenuProvider = std::function<std::vector<MenuNode>()>;
void setReportMenuProvider(ReportMenuProvider provider);

std::vector<MenuNode> mainMenuTree();

using PermissionTest = std::function<bool(const QString &code)>;
std::vector<MenuNode> filterMenu(const std::vector<MenuNode> &tree, const PermissionTest &allowed);

std::vector<MenuNode> MENU_PRINCIPAL();

// The system name of the "Saída" item's entry: close all tables and end the main window.
inline constexpr char kSaidaEntry[] = "SAIDA";

} // namespace core
