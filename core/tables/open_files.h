// OPEN_FILES: opens the listed aliases, always in the set's fixed order (CON, GRP, PRO, ... ETI)
// whatever the order of the list, in addition to the tables already open. An alias counts only
// when the list holds exactly it; unknown aliases are ignored. Data tables open shared from the
// data folder, workstation tables exclusive from the working folder. The last table opened is
// current on return. A failed open goes to the error handler (a refused shared open only sets the
// network-error flag) and the next alias is tried. A scratch table found without its table or its
// index is made anew first (create_files.h); one that cannot be made is not opened.
#pragma once

#include <QStringList>

#include <initializer_list>

namespace core {

void OPEN_FILES(const QStringList &aliases);
void OPEN_FILES(std::initializer_list<const char *> aliases); // ASCII aliases, as the screens write them

} // namespace core
