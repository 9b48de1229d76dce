#include "core/menu/main_menu.h"

#include "core/access/permissions.h"

namespace core {

std::vector<MenuNode> MENU_PRINCIPAL()
{
    const PermissionBatch batch;
    return filterMenu(mainMenuTree(), [&](const QString &code) { return batch.allowed(code); });
}

} // namespace core
