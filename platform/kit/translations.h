// Qt's own texts (file, print and preview dialogs, the standard buttons and context menus) and
// numbers in Brazilian Portuguese.
//   installQtTranslations  the texts, from the translations installed with Qt (Debian:
//                          qt6-translations-l10n); without them Qt speaks English and nothing else
//                          changes
//   useBrazilianLocale     Brazilian Portuguese as the default locale, so that Qt's own dialogs
//                          write "210,00" and "152,9%". The program's own values never pass through
//                          the default locale: config.ini, the tables and the picture masks read
//                          and write numbers with std::to_chars/from_chars or QLocale::c().
#pragma once

namespace kit {

// Loads Qt's pt_BR catalogues into the application once; false when none was found.
bool installQtTranslations();

void useBrazilianLocale();

} // namespace kit
