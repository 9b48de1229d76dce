// The keyword search of the product picker (the table side of FILTRA_PRO). The text is folded as
// the keys of PRO016 are (CONVERTEOEM, then UPPER, on CP1252 bytes), trimmed and put between "*",
// so it matches anywhere in the description; a "*" or "?" typed acts as a wildcard and an empty
// text matches every active product. The workstation table PRT is emptied and receives a copy of
// every active product that matches, in PRO016 order, with the active flag "A". PRO is left on
// tag 16. PRT's price, cost and margin fields are narrower than PRO's: a value too wide for the
// copy is stored there as 0 rather than stopping the search.
// Both tables must be open by alias (PRT exclusive). Returns the number of rows copied.
#pragma once

#include <QString>

#include <string>

namespace registers {

std::string productKeywordPattern(const QString &text);
int copyProductKeywordMatches(const QString &text);

} // namespace registers
