// The permission rows (PER) of one user, over PER as the caller opened it.
//   appendPermissionRows  one row per permission code, in the table's order of the codes, each
//                         granted ("S"); rows a deleted user of the same code left behind are
//                         removed first, so a new user starts with exactly these rows.
//   deletePermissionRows  marks every row of the user deleted, each under its own row lock.
// Both return false when a row lock or an append was refused; the rows done stay done. PER is
// left in order 1 with no scope, on its first row.
#pragma once

#include <QString>

namespace registers {

[[nodiscard]] bool appendPermissionRows(const QString &userCode);
bool deletePermissionRows(const QString &userCode);

} // namespace registers
