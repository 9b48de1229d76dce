// The permission screen (MANUT_PER): the permission rows of one user, toggled between granted
// ("S") and refused ("N"). Expects PER and USU open; closes every table when it ends.
//   FILTRA_PER  validation of the code field: the user's login and name, and the grid limited
//               to that user's rows (none for a blank or unknown code); always lets the focus go.
//   ALTERA_PER  "Alterar": toggles the current row under its lock. With no user chosen it says
//               "Primeiro deve selecionar um usuário"; a row another workstation holds is left
//               as it was and the user is told so.
#pragma once

#include "utilities/permissions/user_fields.h"

namespace kit {
class BrowseGrid;
}

namespace utilities {

void MANUT_PER();
bool FILTRA_PER(UserFields &fields, kit::BrowseGrid &grid);
void ALTERA_PER(UserFields &fields, kit::BrowseGrid &grid);

} // namespace utilities
