#include "utilities/permissions/permission_entries.h"

#include "utilities/permissions/log_query.h"
#include "utilities/permissions/permission_screen.h"

#include "core/menu/menu_entries.h"

namespace utilities {

void registerPermissionEntries()
{
    core::registerMenuEntry(QStringLiteral("MANUT_PER"), [](const QStringList &) { MANUT_PER(); });
    core::registerMenuEntry(QStringLiteral("CONSULTA_LOG"), [](const QStringList &) { CONSULTA_LOG(); });
}

} // namespace utilities
