#include "utilities/access/access_entries.h"

#include "utilities/access/switch_dialogs.h"

#include "core/menu/menu_entries.h"

namespace utilities {

void registerAccessEntries()
{
    core::registerMenuEntry(QStringLiteral("CONFIG_LOGIN"), [](const QStringList &) { CONFIG_LOGIN(); });
    core::registerMenuEntry(QStringLiteral("CONFIG_LOG"), [](const QStringList &) { CONFIG_LOG(); });
    core::registerMenuEntry(QStringLiteral("CONFIG_PER"), [](const QStringList &) { CONFIG_PER(); });
}

} // namespace utilities
