// Checks on the tables a restore has staged, before any of them may replace a live one.
//   backupTableLayout  the fields a table of the backup must have, by its file name (any letter
//                      case): the table set's layout, or the version stamp's; nullptr for a name
//                      that is not a table of the set.
//   hasLayout          the staged file opens as a table and holds exactly those fields, in that
//                      order, with the same names (letter case aside), types, widths and decimals.
//                      Opened is set false when the file does not open as a table at all.
#pragma once

#include "platform/dbf/field.h"

#include <QString>

#include <vector>

namespace utilities {

const std::vector<dbf::FieldSpec> *backupTableLayout(const QString &fileName);
bool hasLayout(const QString &stagedPath, const std::vector<dbf::FieldSpec> &layout, bool &opened);

} // namespace utilities
