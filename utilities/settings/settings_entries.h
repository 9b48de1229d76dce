// Hands the workstation's settings dialogs to the menu by their system names.
#pragma once

namespace utilities {

void registerSettingsEntries();

} // namespace utilities
