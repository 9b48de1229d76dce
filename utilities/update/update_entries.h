// Registers the update check as the menu entry "NOVAS_VERSOES": with "Utilitarios" from the menu
// item "Atualização do Sistema", with no argument from the start-up.
#pragma once

namespace utilities {

void registerUpdateEntries();

} // namespace utilities
