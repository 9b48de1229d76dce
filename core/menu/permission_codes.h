// The permission codes with their fixed descriptions, in the order the user register writes a
// user's permission rows. A code names a menu ("4"), a menu item or sub-menu ("4.3") or an action
// inside a screen ("1.2.1"); the description is the captions of its path joined by "->".
// Texts are UTF-8 here; callers convert to QString (or CP1252 for the tables) once.
#pragma once

#include <span>
#include <string_view>

namespace core {

struct PermissionCode {
    const char *code;
    const char *description;
};

std::span<const PermissionCode> permissionCodes();

// The row of a code, compared exactly; nullptr when the code is not one of the system's.
const PermissionCode *findPermissionCode(std::string_view code);

} // namespace core
