// The action-log query (CONSULTA_LOG): the log rows of a date range, of every user or of one.
// Expects USU and LOG open; closes every table when it ends. The grid starts empty.
//   BUSCA_CL   validation of the code field: the user's login and name (the grid untouched);
//              always lets the focus go.
//   FILTRA_CL  "Filtrar": the rows from the start to the end date, in date order and within a
//              day in the order written; only the user's when a code is given.
#pragma once

#include "utilities/permissions/user_fields.h"

#include "platform/text/date.h"

namespace kit {
class BrowseGrid;
}

namespace utilities {

void CONSULTA_LOG();
bool BUSCA_CL(UserFields &fields);
bool FILTRA_CL(const QString &code, const text::Date &start, const text::Date &end, kit::Dialog &dialog,
               kit::BrowseGrid &grid);

} // namespace utilities
