// Hands the filtered menu and tool bar to the kit's main window. Every item and button runs its
// entry through runMenuCall (tables opened first, nothing when the entry is not registered).
//   kitMenu         the menu tree as the kit's menu data.
//   installToolBar  the buttons in order, each followed by a separator except the last.
//   registerWindowEntries  the entries the core serves itself: those that end the main window,
//                   "Saída" (close all tables, end the window) and the tool bar's "Fechar" (close all
//                   tables, the backup reminder given, end the window), and "Dados da Empresa".
#pragma once

#include "core/menu/menu_node.h"
#include "core/menu/tool_bar.h"
#include "platform/kit/main_window/main_window.h"

#include <functional>
#include <vector>

namespace core {

std::vector<kit::MenuItem> kitMenu(const std::vector<MenuNode> &menu);
void installToolBar(kit::MainWindow &window, const std::vector<ToolBarButton> &buttons);
void registerWindowEntries(kit::MainWindow &window, std::function<void()> backupReminder);

} // namespace core
