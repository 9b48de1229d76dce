/*
 * Registers NOVAS_VERSOES under its own name as a menu entry and passes the first argument as the
 * origin; arguments.value(0) gives an empty string when there is none, which counts as start-up.
 */
#include "utilities/update/update_entries.h"

#include "core/menu/menu_entries.h"
#include "utilities/update/update_check.h"

namespace utilities {

void registerUpdateEntries()
{
    core::registerMenuEntry(QStringLiteral("NOVAS_VERSOES"),
                            [](const QStringList &arguments) { NOVAS_VERSOES(arguments.value(0)); });
}

} // namespace utilities
