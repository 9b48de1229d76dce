// Hands the permission screen and the action-log query to the menu by their system names.
#pragma once

namespace utilities {

void registerPermissionEntries();

} // namespace utilities
