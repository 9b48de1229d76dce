// The widths of the user fields and the texts of the active flag.
#pragma once

#include <QString>

namespace registers {

inline constexpr int kUserCodeWidth = 4;
inline constexpr int kUserNameWidth = 50;
inline constexpr int kUserLoginWidth = 10;
inline constexpr int kUserPasswordWidth = 10; // what the password fields hold, not the stored hash

inline QString activeText() { return QStringLiteral("Ativo"); }
inline QString inactiveText() { return QStringLiteral("Inativo"); }

} // namespace registers
