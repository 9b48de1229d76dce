// Qt's own texts (file, print and preview dialogs, the standard buttons and context menus) in
// Brazilian Portuguese, from the translations installed with Qt (Debian: qt6-translations-l10n).
// Without them installed Qt speaks English; nothing else changes.
#pragma once

namespace kit {

// Loads Qt's pt_BR catalogues into the application once; false when none was found.
bool installQtTranslations();

} // namespace kit
