#include "utilities/settings/settings_entries.h"

#include "utilities/settings/data_folder.h"
#include "utilities/settings/decimal_places.h"
#include "utilities/settings/lookup_settings.h"
#include "utilities/settings/main_screen_settings.h"
#include "utilities/settings/option_dialogs.h"
#include "utilities/settings/printing_settings.h"

#include "core/menu/menu_entries.h"

namespace utilities {

void registerSettingsEntries()
{
    const auto entry = [](const char *name, void (*dialog)()) {
        core::registerMenuEntry(QString::fromLatin1(name), [dialog](const QStringList &) { dialog(); });
    };
    entry("CAMINHO_DADOS", CAMINHO_DADOS);
    entry("TIPOI", TIPOI);
    entry("CONFIG_CASAS", CONFIG_CASAS);
    entry("CONFIG_MMC", CONFIG_MMC);
    entry("CONFIG_PDC", CONFIG_PDC);
    entry("CONFIG_PRINCIPAL", CONFIG_PRINCIPAL);
    entry("CONFIG_F12", CONFIG_F12);
    entry("CONFIG_INI", CONFIG_INI);
}

} // namespace utilities
