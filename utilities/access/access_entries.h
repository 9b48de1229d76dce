// Hands the access-switch dialogs to the menu by their system names.
#pragma once

namespace utilities {

void registerAccessEntries();

} // namespace utilities
