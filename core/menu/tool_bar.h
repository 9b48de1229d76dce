// The main window's tool bar as data, in its order. A button with a permission code is present
// only when PER_USU (without a message) allows it; the others always are. Its image is added
// under the same test, so button n shows image n.
#pragma once

#include "core/menu/main_menu.h"
#include "core/menu/menu_node.h"

#include <vector>

namespace core {

struct ToolBarButton {
    QString caption;
    QString toolTip;
    QString image;     // bitmap resource
    QString code;      // permission code; empty = always shown
    QStringList opens; // aliases given to OPEN_FILES before the call
    MenuCall call;
};

std::vector<ToolBarButton> toolBarButtons();
std::vector<ToolBarButton> filterToolBar(const std::vector<ToolBarButton> &buttons, const PermissionTest &allowed);
// The buttons the logged user may use (PER_USU without a message; PER opened at most once).
std::vector<ToolBarButton> toolBarForUser();

// System names of the entries behind the last three buttons.
inline constexpr char kSuporteEntry[] = "SUPORTE";
inline constexpr char kSugestaoEntry[] = "SUGESTAO";
// "Fechar": close all tables, the backup reminder VERIFICAUBA, then end the main window.
inline constexpr char kFecharEntry[] = "FECHAR";

} // namespace core
